#pragma once
// Scene files (content/scenes/NAME.json) as entries of the World's scene list:
//   world.addScene("Smoke", sceneFileBuilder("content/scenes/Smoke.json", assets));
// The format is written down in docs/content-format.md.

#include <string>

#include "engine/content/object_desc.h"
#include "engine/scene/world.h"

namespace dq {

class AssetLibrary;

/// A SceneBuilder that reads and builds the scene file at `path` each time the scene loads. Any
/// error refuses the whole load with one line naming the file, the object path and the setting;
/// the old scene keeps running. `assets` must outlive the World's scene list.
SceneBuilder sceneFileBuilder(std::string path, AssetLibrary& assets);

/// As sceneFileBuilder, for a scene file's text already in memory; `source` names it in messages.
SceneBuilder sceneTextBuilder(std::string text, std::string source, AssetLibrary& assets);

/// Builds a parsed scene's objects into `scene` as objects that run no step yet (the World brings
/// the roots to life when it switches scenes) and adds the file's tags to the World. On failure
/// nothing built is left and `error` says why.
bool buildSceneObjects(World& world, const SceneDesc& desc, Scene& scene, std::string& error);

}  // namespace dq
