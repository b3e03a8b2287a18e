#pragma once
// Triangle meshes: shared geometry that mesh renderers draw.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace dq {

/// A range of indices drawn with one material.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

/// Raw geometry. Axes as the engine's: +X right, +Y up, +Z forward; a triangle (a, b, c) faces the
/// side that cross(b - a, c - a) points to (clockwise seen from the front). UVs have v from the top
/// of the texture, like Texture's rows.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  ///< unit length; empty: computed from the triangles
  std::vector<glm::vec2> uvs;      ///< empty: all zero
  std::vector<uint32_t> indices;   ///< three per triangle
  std::vector<SubMesh> submeshes;  ///< empty: one submesh of all indices
};

/// Shared by every renderer that draws it; changing it changes all of them.
class Mesh : public Asset {
 public:
  Mesh(std::string name, MeshData data);
  const char* kind() const override { return "mesh"; }

  const MeshData& data() const { return data_; }
  /// Replaces the geometry (fills in missing normals/uvs, drops triangles with indices out of
  /// range); the renderer uploads it again before the next draw.
  void setData(MeshData data);

  size_t vertexCount() const { return data_.positions.size(); }
  size_t triangleCount() const { return data_.indices.size() / 3; }
  size_t submeshCount() const { return data_.submeshes.size(); }
  const SubMesh& submesh(size_t i) const { return data_.submeshes[i]; }
  /// Axis-aligned bounds in the mesh's own space.
  glm::vec3 boundsMin() const { return min_; }
  glm::vec3 boundsMax() const { return max_; }
  glm::vec3 boundsCenter() const { return (min_ + max_) * 0.5f; }
  /// Radius of the sphere around boundsCenter() that holds every vertex.
  float boundingRadius() const { return radius_; }

  uint32_t version() const { return version_; }
  /// True for the cube that stands in for a file that could not be loaded.
  bool isPlaceholder() const { return placeholder_; }
  void markPlaceholder() { placeholder_ = true; }

  /// GPU copy, owned by the renderer that made it (nullptr when never drawn or headless).
  mutable std::shared_ptr<void> gpu;
  mutable uint32_t gpuVersion = 0;

 private:
  MeshData data_;
  glm::vec3 min_{0.0f};
  glm::vec3 max_{0.0f};
  float radius_ = 0.0f;
  uint32_t version_ = 0;
  bool placeholder_ = false;
};

/// Face normals averaged per vertex (area weighted), unit length.
std::vector<glm::vec3> computeNormals(const std::vector<glm::vec3>& positions,
                                      const std::vector<uint32_t>& indices);

}  // namespace dq
