#pragma once
// From parsed descriptions to objects: the build step shared by scene files and prefabs.

#include <string>
#include <vector>

#include "engine/content/object_desc.h"

namespace dq {

class GameObject;
class Scene;
class World;

/// Builds `roots` (read from `source`) as new objects that run no step yet, under `parent`, or as
/// roots of `scene` when parent is nullptr (nullptr: the active scene). Checks every tag first
/// (known to the World or listed in `extraTags`), then creates the objects and components, and
/// last resolves references and sets every setting in file order. On success `built` holds one
/// object per root, still to be brought to life with World::activateBuilt. On failure nothing
/// built is left and `error` is one line "source: /Object/Path: Class.setting: what".
bool buildObjects(World& world, const std::string& source,
                  const std::vector<const ObjectDesc*>& roots,
                  const std::vector<std::string>& extraTags, GameObject* parent, Scene* scene,
                  std::vector<GameObject*>& built, std::string& error);

}  // namespace dq
