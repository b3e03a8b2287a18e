#pragma once
// The scene list and the loaded scenes: builders by name, loads asked for during a frame (at
// once, or in the background), the switch at the start of a frame, and the persistent scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.h"

namespace dq {

class World;

/// Builds the objects of one scene into `scene`; returns false with a message to refuse the load
/// (the World then destroys whatever it built, without running any step on it).
using SceneBuilder = std::function<bool(World& world, Scene& scene, std::string& error)>;

/// Background scene load in progress.
struct SceneLoad {
  std::string name;
  bool isDone = false;
  float progress = 0.0f;
};

/// Owned by the World, which forwards its scene calls here and runs `switchPending` at step 1.
class SceneManager {
 public:
  explicit SceneManager(World& world);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  /// Adds a scene to the scene list (its position is the order of adding; 0 starts the game).
  void addScene(std::string name, SceneBuilder builder);
  int sceneIndex(std::string_view name) const;  ///< -1 if not in the list
  const std::vector<std::string>& sceneNames() const { return names_; }
  /// Loads a scene at the start of the next frame. Returns false (and logs) if it is unknown.
  bool loadScene(std::string_view name);
  bool loadScene(int index);
  /// Loads in the background: switches when ready, at least one frame later.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  /// Builds and switches to a scene at once. Returns false with `error` if the scene refused to
  /// load; the old scene is then kept.
  bool loadSceneNow(std::string_view name, std::string& error);
  /// Step 1 of the frame: switches to the scene asked for, if any is due.
  void switchPending();

  Scene* activeScene() const { return active_; }
  Scene& persistentScene() { return *persistent_; }
  /// The scene being built: objects created meanwhile go there and run no step yet; else null.
  Scene* building() const { return building_; }
  /// The message of the last scene load that was refused, empty if none.
  const std::string& lastLoadError() const { return lastLoadError_; }
  /// The loaded scenes in load order, then the persistent scene: the order searches walk.
  std::vector<Scene*> scenesInOrder() const;

 private:
  bool build(const std::string& name, std::string& error);

  World& world_;
  std::vector<std::string> names_;
  std::vector<SceneBuilder> builders_;
  std::vector<std::unique_ptr<Scene>> loaded_;  // at most one regular scene, for now
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  std::string pendingLoad_;
  std::shared_ptr<SceneLoad> pendingAsync_;
  int64_t asyncFrame_ = 0;
  std::string lastLoadError_;
};

}  // namespace dq
