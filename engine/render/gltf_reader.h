#pragma once
// glTF 2.0 files (binary .glb, or .gltf text with embedded data) to models in engine axes: glTF is
// right-handed with +Z in front, the engine left-handed, so X is negated (positions, normals,
// rotations) and every triangle's winding is turned so it still faces outwards.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/model.h"

namespace dq {

/// The model `name` from the file bytes in `bytes`; nullptr with a one-line reason if the data
/// is not a glTF 2.0 model this reader can use (external buffers and images are refused: a
/// model file holds everything it needs).
std::shared_ptr<Model> readGltfModel(const std::string& name, std::string_view bytes,
                                     std::string& error);

}  // namespace dq
