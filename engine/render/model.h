#pragma once
// A model read from content/models/NAME.glb: named nodes with their transforms (engine axes), the
// meshes they draw (one submesh per part) and the model's own materials.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/model_asset.h"
#include "engine/geometry/mesh.h"
#include "engine/render/material.h"

namespace dq {

class Model final : public ModelAsset {
 public:
  struct Node {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;              ///< index into meshes(), -1 for an empty node
    std::vector<int> children;  ///< indices into nodes()
  };
  struct Part {
    std::shared_ptr<Mesh> mesh;
    std::vector<int> materials;  ///< per submesh: index into materials()
  };

  explicit Model(std::string name) : ModelAsset(std::move(name)) {}
  /// The stand-in for a file that cannot be read: a magenta cube on the object that carries it.
  static std::shared_ptr<Model> placeholder(const std::string& name);

  std::vector<Node>& nodes() { return nodes_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  std::vector<int>& roots() { return roots_; }
  const std::vector<int>& roots() const { return roots_; }
  std::vector<Part>& meshes() { return meshes_; }
  const std::vector<Part>& meshes() const { return meshes_; }
  /// The model's own materials, named "MODEL/MATERIAL"; materialName(i) is MATERIAL alone.
  std::vector<std::shared_ptr<Material>>& materials() { return materials_; }
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  std::string materialName(size_t index) const;

  /// Triangles drawn once every node is placed (a mesh used twice counts twice).
  size_t triangleCount() const;

  void describe(std::vector<ObjectDesc>& nodes, std::vector<ComponentDesc>& holder,
                const ModelOverrides& overrides,
                std::vector<std::string>& unmatched) const override;
  bool isPlaceholder() const override { return placeholderPart_ != nullptr; }

 private:
  std::vector<Node> nodes_;
  std::vector<int> roots_;
  std::vector<Part> meshes_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::unique_ptr<Part> placeholderPart_;
};

}  // namespace dq
