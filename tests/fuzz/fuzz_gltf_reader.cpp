// Feeds arbitrary bytes to the glTF reader as a model file. Besides "no crash, no leak, no hang",
// it checks that a refused file says why in one line, and that a model it accepts only points at
// what exists: node trees, parts, materials and indices, and the descriptions content builds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/gltf_reader.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto model = dq::readGltfModel("fuzz", bytes, error);
  if (!model) {
    check(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  const auto& nodes = model->nodes();
  for (const auto& n : nodes) {
    check(n.mesh < int(model->meshes().size()));
    for (int c : n.children) check(c >= 0 && size_t(c) < nodes.size());
  }
  for (const auto& part : model->meshes()) {
    const dq::MeshData& d = part.mesh->data();
    check(part.materials.size() == (d.indices.empty() ? 0 : d.submeshes.size()));
    for (int m : part.materials) check(m >= 0 && size_t(m) < model->materials().size());
    for (uint32_t i : d.indices) check(i < d.positions.size());
  }
  std::vector<dq::ObjectDesc> descs;
  std::vector<dq::ComponentDesc> holder;
  std::vector<std::string> unmatched;
  model->describe(descs, holder, {}, unmatched);
  check(descs.size() == model->roots().size() && holder.empty() && unmatched.empty());
  return 0;
}
