#pragma once
// Procedural meshes. All are centred on the origin unless said otherwise; sizes in scene units.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/geometry/mesh.h"

namespace dq {

struct Image;

class MeshBuilder {
 public:
  /// Box with 24 vertices (flat faces), `size` edge lengths.
  static MeshData box(glm::vec3 size = {1, 1, 1});
  /// Cylinder along Y, `height` tall, with capped ends; `segments` around (at least 3).
  static MeshData cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  /// UV sphere; `segments` around (at least 3), `rings` from pole to pole (at least 2).
  static MeshData sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  /// Flat grid in the XZ plane facing +Y, `size` along X and Z, `cells` per side.
  static MeshData plane(glm::vec2 size = {10, 10}, int cells = 10);
  /// 1×1 quad in the XY plane facing -Z (towards a camera that looks along +Z).
  static MeshData quad(glm::vec2 size = {1, 1});
  /// Terrain grid in XZ with y = height(x, z); `cells` per side; uv 0..1 over the whole grid.
  static MeshData heightField(const std::function<float(float x, float z)>& height, glm::vec2 size,
                              int cells);
  /// Terrain from a grey image: black is 0, white is `size.y`; the first row lies at +Z.
  static MeshData heightFieldFromImage(const Image& image, glm::vec3 size, int cells);
  /// Reverses any triangle whose winding disagrees with its vertices' normals.
  static void orientToNormals(MeshData& data);
};

}  // namespace dq
