#pragma once
// Draws a mesh with one material per submesh at its object's transform.

#include <memory>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/reflect/class_info.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace dq {

class MeshRenderer : public Component {
 public:
  static void reflect(ClassBuilder<MeshRenderer>& c);

  /// Shared geometry; nothing is drawn while it is empty.
  std::shared_ptr<Mesh> mesh;
  /// Throws a shadow from the sun (when its materials are opaque and lit; glows, beams and glass
  /// never do).
  bool castShadows = true;

  /// The first material as it is drawn (the renderer's own instance once material() was called).
  std::shared_ptr<Material> sharedMaterial() const;
  /// Replaces the first material (and drops an own instance of it).
  void setSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// The renderer's own copy of material `index`, cloned from the shared one on first call, so
  /// changing it changes only this renderer. Makes a default material when there is none.
  std::shared_ptr<Material> material(size_t index = 0);
  /// True once material(index) has made this renderer's own instance.
  bool hasOwnMaterial(size_t index = 0) const { return index < own_.size() && own_[index]; }
  /// Material used for submesh `i`: the i-th, or the last when there are fewer; may be null.
  const Material* materialForSubmesh(size_t i) const;

  void onEnable() override;
  void onDisable() override;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> own_;
};

/// The material drawn where a renderer has none (light grey, lit).
const std::shared_ptr<Material>& defaultMaterial();

}  // namespace dq
