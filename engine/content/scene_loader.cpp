#include "engine/content/scene_loader.h"

#include <memory>

#include "engine/content/content_reader.h"
#include "engine/content/object_builder.h"

namespace dq {

bool buildSceneObjects(World& world, const SceneDesc& desc, Scene& scene, std::string& error) {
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
