#pragma once
// A model file as content sees it: a tree of named nodes that an object carrying
// "model": NAME gets as children (docs/content-format.md, "Models"). The renderer's model class
// reads the file; content only asks it for the nodes' descriptions.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/object_desc.h"
#include "engine/core/asset.h"

namespace dq {

/// What the object that carries the model changes in it.
struct ModelOverrides {
  /// The model's own material NAME -> the content material drawn instead, on every part using it.
  std::map<std::string, std::shared_ptr<Asset>> materials;
  /// Node PATH ("Chassis/Body") -> its materials in submesh order, replacing the model's.
  std::map<std::string, std::vector<std::shared_ptr<Asset>>> childMaterials;
};

class ModelAsset : public Asset {
 public:
  using Asset::Asset;
  const char* kind() const override { return "model"; }

  /// Appends one description per root node to `nodes` (children nested, each part with its
  /// renderer). A stand-in for a file that could not be read has no nodes: it adds its renderer
  /// to `holder`, the components of the object that carries it. Override names that match no
  /// material or node of the model are appended to `unmatched`.
  virtual void describe(std::vector<ObjectDesc>& nodes, std::vector<ComponentDesc>& holder,
                        const ModelOverrides& overrides,
                        std::vector<std::string>& unmatched) const = 0;
  /// True for the stand-in of a file that could not be read.
  virtual bool isPlaceholder() const = 0;
};

}  // namespace dq
