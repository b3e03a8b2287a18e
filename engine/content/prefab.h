#pragma once
// A prefab: an object description read from content/prefabs/NAME.json, placed in scenes and
// instantiated by game code (an enemy car, a mine).

#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/object_desc.h"
#include "engine/core/asset.h"

namespace dq {

class AssetLibrary;
class GameObject;
class World;

/// Immutable once read; shared by every scene and component that uses it.
class Prefab final : public Asset {
 public:
  Prefab(std::string name, std::string source, ObjectDesc root)
      : Asset(std::move(name)), source_(std::move(source)), root_(std::move(root)) {}
  const char* kind() const override { return "prefab"; }

  /// File it was read from, for messages.
  const std::string& source() const { return source_; }
  const ObjectDesc& root() const { return root_; }

  /// A new live copy with its root at world `position`/`rotation`, under `parent` (nullptr: a
  /// root of the active scene). Everything is built and set before its creation steps run.
  /// nullptr with `error` (and nothing left behind) if it cannot be built: an unknown tag, a
  /// reference that resolves to nothing, a setting its field refuses.
  GameObject* instantiate(World& world, glm::vec3 position, glm::quat rotation, GameObject* parent,
                          std::string& error) const;
  /// As above; a failure logs its one line and returns nullptr.
  GameObject* instantiate(World& world, glm::vec3 position, glm::quat rotation,
                          GameObject* parent = nullptr) const;

 private:
  std::string source_;
  ObjectDesc root_;
};

/// Parses a prefab file's text (`source` names it in messages); nullptr with one line on error.
std::shared_ptr<Prefab> readPrefab(std::string_view text, const std::string& source,
                                   AssetLibrary& assets, std::string& error);

/// Adds the "prefab" kind to `assets`: the prefab NAME is read from `folder`/NAME.json, whose
/// "prefab" must say NAME. `assets` must outlive its use (the resolver keeps a reference to it).
void addPrefabKind(AssetLibrary& assets, std::filesystem::path folder);

}  // namespace dq
