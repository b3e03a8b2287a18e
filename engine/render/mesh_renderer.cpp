/*
 * Holds the list of shared materials a renderer draws with and swaps in a private clone the first
 * time a caller asks to change one. The materials and the flags marking which are clones are
 * parallel lists, so both are resized and reset together. Enabling and disabling the component
 * puts it in and takes it out of its world's render scene.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_scene.h"
#include "engine/scene/world.h"

namespace dq {

const std::shared_ptr<Material>& defaultMaterial() {
  // Built once on first use and shared, so material() clones it before handing it out.
  static const std::shared_ptr<Material> m = [] {
    auto d = std::make_shared<Material>("Default-Material");
    d->setColor({0.8f, 0.8f, 0.8f, 1.0f});
    return d;
  }();
  return m;
}

void MeshRenderer::reflect(ClassBuilder<MeshRenderer>& c) {
  c.name("MeshRenderer")
      .base<Component>()
      .field("mesh", &MeshRenderer::mesh)
      .field("castShadows", &MeshRenderer::castShadows)
      .property("materials", &MeshRenderer::sharedMaterials, &MeshRenderer::setSharedMaterials)
      .property("material", &MeshRenderer::sharedMaterial, &MeshRenderer::setSharedMaterial);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    // Null on an empty list changes nothing, so the list stays empty instead of gaining a null
    // slot.
    if (!m) return;
    materials_.resize(1);
    own_.resize(1);
  }
  materials_[0] = std::move(m);
  own_[0] = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  own_.assign(materials_.size(), false);
}

std::shared_ptr<Material> MeshRenderer::material(size_t index) {
  if (index >= materials_.size()) {
    materials_.resize(index + 1);
    own_.resize(index + 1, false);
  }
  if (!own_[index]) {
    const auto& base = materials_[index] ? materials_[index] : defaultMaterial();
    materials_[index] = base->clone();
    own_[index] = true;
  }
  return materials_[index];
}

const Material* MeshRenderer::materialForSubmesh(size_t i) const {
  // With two materials, submesh 5 gets index min(5, 1) = 1; the empty check keeps size() - 1 from
  // wrapping.
  if (materials_.empty()) return nullptr;
  return materials_[std::min(i, materials_.size() - 1)].get();
}

void MeshRenderer::onEnable() {
  RenderScene::add(RenderScene::of(world()).meshRenderers, this);
}
void MeshRenderer::onDisable() {
  RenderScene::remove(RenderScene::of(world()).meshRenderers, this);
}

}  // namespace dq
