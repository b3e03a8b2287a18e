/*
 * Turns a loaded model into object and component descriptions that a scene can build from.
 * describe() walks the node tree from the roots, gives each node with a mesh a renderer
 * description, and swaps in override materials by part path or material name. Overrides that match
 * nothing are reported back to the caller. A placeholder model has no nodes and puts a single
 * renderer on the holder instead.
 */
#include "engine/render/model.h"

#include <set>

#include "engine/reflect/class_info.h"
#include "engine/render/generated_textures.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"

namespace dq {
namespace {

ValueDesc plainValue(Value v) {
  ValueDesc d;
  d.plain = std::move(v);
  return d;
}

// A MeshRenderer drawing `mesh` with `materials`, as a content file would describe it.
ComponentDesc rendererDesc(const std::shared_ptr<Mesh>& mesh,
                           const std::vector<std::shared_ptr<Asset>>& materials) {
  ComponentDesc c;
  // The field names looked up below must match those registered in MeshRenderer::reflect.
  c.cls = &classOf<MeshRenderer>();
  SettingDesc m;
  m.field = c.cls->field("mesh");
  m.value = plainValue(Value(std::shared_ptr<Asset>(mesh)));
  SettingDesc list;
  list.field = c.cls->field("materials");
  list.value.kind = ValueDesc::Kind::List;
  for (const auto& mat : materials) list.value.items.push_back(plainValue(Value(mat)));
  c.settings.push_back(std::move(m));
  c.settings.push_back(std::move(list));
  return c;
}

}  // namespace

// The part is kept apart from meshes(), and nodes and roots stay empty, so triangleCount() is 0
// for a placeholder. Its one material sits in slot 0, which the part's index list refers to.
std::shared_ptr<Model> Model::placeholder(const std::string& name) {
  auto model = std::make_shared<Model>(name);
  auto part = std::make_unique<Part>();
  part->mesh = std::make_shared<Mesh>(name + " (missing)", MeshBuilder::box());
  part->mesh->markPlaceholder();
  auto material = std::make_shared<Material>(name + " (missing)");
  material->setMainTexture(makePlaceholderTexture(name + " (missing)"));
  material->markPlaceholder();
  model->materials_.push_back(std::move(material));
  part->materials = {0};
  model->placeholderPart_ = std::move(part);
  return model;
}

// For a model "car", "car/paint" gives "paint", while "carpet/red" comes back whole because the
// character after the prefix is not a slash. An index out of range throws from at().
std::string Model::materialName(size_t index) const {
  const std::string& full = materials_.at(index)->name();
  const size_t slash = name().size();
  return full.size() > slash && full.compare(0, slash, name()) == 0 && full[slash] == '/'
             ? full.substr(slash + 1)
             : full;
}

size_t Model::triangleCount() const {
  size_t total = 0;
  // Depth-first walk with an explicit stack; the order does not affect the sum. The child links
  // must not form a cycle, or the walk would not end.
  std::vector<int> stack = roots_;
  while (!stack.empty()) {
    const Node& n = nodes_[size_t(stack.back())];
    stack.pop_back();
    if (n.mesh >= 0) total += meshes_[size_t(n.mesh)].mesh->triangleCount();
    stack.insert(stack.end(), n.children.begin(), n.children.end());
  }
  return total;
}

void Model::describe(std::vector<ObjectDesc>& nodes, std::vector<ComponentDesc>& holder,
                     const ModelOverrides& overrides, std::vector<std::string>& unmatched) const {
  auto materialsOf = [&](const Part& part) {
    std::vector<std::shared_ptr<Asset>> out;
    for (int index : part.materials) {
      auto it = overrides.materials.find(materialName(size_t(index)));
      out.push_back(it != overrides.materials.end() ? it->second : materials_[size_t(index)]);
    }
    return out;
  };
  if (placeholderPart_) {
    // Nothing of the file is known, so no override can be checked against it.
    holder.push_back(rendererDesc(placeholderPart_->mesh, materialsOf(*placeholderPart_)));
    return;
  }
  std::set<std::string> usedPaths;
  // A lambda cannot name itself, so it receives itself as `self` to recurse. Paths grow as
  // "body/wheel", and siblings with equal names share one path and so one override.
  auto build = [&](auto& self, int index, const std::string& parentPath) -> ObjectDesc {
    const Node& n = nodes_[size_t(index)];
    ObjectDesc d;
    d.name = n.name;
    d.position = n.position;
    d.rotation = Transform::toEuler(n.rotation);
    d.scale = n.scale;
    const std::string path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    if (n.mesh >= 0) {
      const Part& part = meshes_[size_t(n.mesh)];
      // A path override replaces the part's whole material list and wins over overrides by
      // material name. The path counts as used only here, so an override aimed at a node without a
      // mesh is reported as unmatched.
      auto own = overrides.childMaterials.find(path);
      if (own != overrides.childMaterials.end()) {
        usedPaths.insert(path);
        d.components.push_back(rendererDesc(part.mesh, own->second));
      } else {
        d.components.push_back(rendererDesc(part.mesh, materialsOf(part)));
      }
    }
    for (int c : n.children) d.children.push_back(self(self, c, path));
    return d;
  };
  for (int r : roots_) nodes.push_back(build(build, r, ""));

  for (const auto& [path, list] : overrides.childMaterials)
    if (!usedPaths.count(path)) unmatched.push_back("part '" + path + "' (childMaterials)");
  for (const auto& [material, asset] : overrides.materials) {
    bool found = false;
    // Checked against the model's material list rather than the parts drawn, so a name still
    // matches when path overrides have replaced it everywhere.
    for (size_t i = 0; i < materials_.size() && !found; ++i) found = materialName(i) == material;
    if (!found) unmatched.push_back("material '" + material + "' (materials)");
  }
}

}  // namespace dq
