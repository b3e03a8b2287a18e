/*
 * Makes live copies of a prefab and teaches the asset library to load one by name. Loading reads
 * the file, parses it and checks its stated name; instantiating builds the stored description,
 * places the root and then activates it.
 */
#include "engine/content/prefab.h"

#include "engine/content/asset_library.h"
#include "engine/content/content_reader.h"
#include "engine/content/object_builder.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace dq {

GameObject* Prefab::instantiate(World& world, glm::vec3 position, glm::quat rotation,
                                GameObject* parent, std::string& error) const {
  std::vector<GameObject*> built;
  // No extra tags are passed, so a scene's declared tags work here only once that scene has added
  // them to the World. One root goes in, so success gives exactly one object.
  if (!buildObjects(world, source_, {&root_}, {}, parent, nullptr, built, error)) return nullptr;
  GameObject& root = *built.front();
  // Replaces the position and rotation from the description, but keeps its scale. Activation comes
  // last, so the creation steps already see the final placement.
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  world.activateBuilt(root);
  return &root;
}

GameObject* Prefab::instantiate(World& world, glm::vec3 position, glm::quat rotation,
                                GameObject* parent) const {
  std::string error;
  GameObject* o = instantiate(world, position, rotation, parent, error);
  if (!o) Log::error(error);
  return o;
}

std::shared_ptr<Prefab> readPrefab(std::string_view text, const std::string& source,
                                   AssetLibrary& assets, std::string& error) {
  std::string name;
  ObjectDesc root;
  if (!readPrefabText(text, source, assets, name, root, error)) return nullptr;
  return std::make_shared<Prefab>(std::move(name), source, std::move(root));
}

void addPrefabKind(AssetLibrary& assets, std::filesystem::path folder) {
  assets.registerKind(
      "prefab",
      [&assets, folder](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
        // Both separators are refused on every platform, so a name like "cars/red" cannot reach
        // into a subfolder.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
            name == "..") {
          error = "no prefab '" + name + "' (a prefab name is a plain file name)";
          return nullptr;
        }
        const std::string path = (folder / (name + ".json")).string();
        std::string text;
        if (!readContentFile(path, text)) {
          error = "no prefab '" + name + "' (" + path + " cannot be read)";
          return nullptr;
        }
        // Parsing looks up nested prefabs through the same `assets`, so this resolver can be
        // entered again before it returns.
        std::shared_ptr<Prefab> prefab = readPrefab(text, path, assets, error);
        if (prefab && prefab->name() != name) {
          error = path + ": the file names prefab '" + prefab->name() + "', not '" + name + "'";
          return nullptr;
        }
        return prefab;
      });
}

}  // namespace dq
