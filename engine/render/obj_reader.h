#pragma once
// Wavefront OBJ reader: positions, texture coordinates, normals, polygon faces (fanned into
// triangles) and `usemtl` groups (one submesh each). Other statements are ignored.
//
// OBJ files are right-handed with +Y up and counter-clockwise front faces, as modelling tools
// write them; the reader turns them into the engine's left-handed axes by negating Z (so a model
// whose front looks along -Z in the tool looks along +Z here), reverses the winding to match, and
// flips v so it counts from the top of the texture.

#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry/mesh.h"

namespace dq {

class ObjReader {
 public:
  /// Parses OBJ text into `out`. False with "line N: reason" in `error` on a malformed statement,
  /// an index out of range, or a file without faces. `groups` receives the `usemtl` names in
  /// submesh order, when given.
  static bool parse(std::string_view text, MeshData& out, std::string& error,
                    std::vector<std::string>* groups = nullptr);
  /// Reads and parses a file; a missing file is an error too.
  static bool readFile(const std::string& path, MeshData& out, std::string& error,
                       std::vector<std::string>* groups = nullptr);
};

}  // namespace dq
