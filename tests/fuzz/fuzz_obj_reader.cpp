// Feeds arbitrary bytes to the OBJ model reader. Besides "no crash, no leak, no hang", it checks
// that a refused file says why on one line, and that an accepted mesh only indexes vertices it has,
// with every attribute per vertex and submeshes that cover its indices.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/obj_reader.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dq::MeshData mesh;
  std::string error;
  std::vector<std::string> groups;
  if (!dq::ObjReader::parse(std::string_view(reinterpret_cast<const char*>(data), size), mesh, error, &groups)) {
    check(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  check(!mesh.indices.empty() && mesh.indices.size() % 3 == 0);
  for (std::uint32_t i : mesh.indices) check(i < mesh.positions.size());
  check(mesh.normals.empty() || mesh.normals.size() == mesh.positions.size());
  check(mesh.uvs.empty() || mesh.uvs.size() == mesh.positions.size());
  for (const dq::SubMesh& sub : mesh.submeshes)
    check(std::size_t(sub.firstIndex) + sub.indexCount <= mesh.indices.size());
  return 0;
}
