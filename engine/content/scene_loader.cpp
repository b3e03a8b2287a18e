#include "engine/content/scene_loader.h"

#include <memory>
#include <set>
#include <variant>

#include "engine/content/content_reader.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"

namespace dq {

namespace {

// Prefabs that a scene only names as a setting (the bullet a gun fires, the enemy a spawner makes)
// are built first when the game spawns them, mid-level; a setting one of them refuses would fail
// every spawn there. They are found here, with where they are named, so the scene can build each
// once on trial before it loads.
class UsedPrefabs {
 public:
  struct Use {
    const Prefab* prefab;
    std::string where;  // "source: /Object: Class.setting"
  };

  void inObjects(const std::vector<ObjectDesc>& objects, const std::string& source,
                 const std::string& parentPath) {
    for (const ObjectDesc& d : objects) {
      const std::string path = parentPath + "/" + d.name;
      if (d.prefab && seen_.insert(d.prefab.get()).second) {
        const ObjectDesc& root = d.prefab->root();
        inObject(root, d.prefab->source(), "/" + root.name);
      }
      inObject(d, source, path);
    }
  }
  const std::vector<Use>& uses() const { return uses_; }

 private:
  void inObject(const ObjectDesc& d, const std::string& source, const std::string& path) {
    for (const ComponentDesc& c : d.components)
      for (const SettingDesc& s : c.settings)
        inValue(s.value, [&] { return source + ": " + path + ": " + c.cls->name() + "." + s.field->name; });
    inObjects(d.children, source, path);
  }
  template <class Where>
  void inValue(const ValueDesc& v, const Where& where) {
    for (const ValueDesc& item : v.items) inValue(item, where);
    if (v.kind != ValueDesc::Kind::Plain || v.plain.kind() != ValueKind::Asset) return;
    const auto* prefab = dynamic_cast<const Prefab*>(std::get<std::shared_ptr<Asset>>(v.plain.v).get());
    if (!prefab || !seen_.insert(prefab).second) return;
    uses_.push_back({prefab, where()});
    const ObjectDesc& root = prefab->root();
    inObject(root, prefab->source(), "/" + root.name);  // what it names in turn
  }

  std::set<const Prefab*> seen_;
  std::vector<Use> uses_;
};

// Builds each prefab the scene names as a setting and throws the copy away unborn: no step of it
// runs, and nothing is left.
bool checkUsedPrefabs(World& world, const SceneDesc& desc, Scene& scene, std::string& error) {
  UsedPrefabs used;
  used.inObjects(desc.objects, desc.source, "");
  for (const UsedPrefabs::Use& use : used.uses()) {
    std::vector<GameObject*> built;
    std::string why;
    if (!buildObjects(world, use.prefab->source(), {&use.prefab->root()}, desc.tags, nullptr, &scene, built, why)) {
      error = use.where + ": prefab '" + use.prefab->name() + "' cannot be spawned: " + why;
      return false;
    }
    for (GameObject* o : built) world.discardBuilt(*o);
  }
  return true;
}

}  // namespace

bool buildSceneObjects(World& world, const SceneDesc& desc, Scene& scene, std::string& error) {
  if (!checkUsedPrefabs(world, desc, scene, error)) return false;
  std::vector<const ObjectDesc*> roots;
  for (const ObjectDesc& d : desc.objects) roots.push_back(&d);
  std::vector<GameObject*> built;
  if (!buildObjects(world, desc.source, roots, desc.tags, nullptr, &scene, built, error))
    return false;
  for (const std::string& tag : desc.tags) world.addTag(tag);
  return true;
}

namespace {
bool buildSceneText(World& world, Scene& scene, std::string_view text, const std::string& source,
                    AssetLibrary& assets, std::string& error) {
  SceneDesc desc;
  return readSceneText(text, source, assets, desc, error) &&
         buildSceneObjects(world, desc, scene, error);
}
}  // namespace

SceneBuilder sceneTextBuilder(std::string text, std::string source, AssetLibrary& assets) {
  return [text = std::move(text), source = std::move(source), &assets](World& world, Scene& scene,
                                                                       std::string& error) {
    return buildSceneText(world, scene, text, source, assets, error);
  };
}

SceneBuilder sceneFileBuilder(std::string path, AssetLibrary& assets) {
  return [path = std::move(path), &assets](World& world, Scene& scene, std::string& error) {
    std::string text;
    if (!readContentFile(path, text)) {
      error = path + ": the file cannot be read";
      return false;
    }
    return buildSceneText(world, scene, text, path, assets, error);
  };
}

}  // namespace dq
