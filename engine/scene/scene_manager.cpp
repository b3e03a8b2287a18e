/*
 * Keeps the named scene builders and replaces the loaded scene, either immediately through
 * loadSceneNow or from a request that switchPending picks up later. Both paths end in build, which
 * constructs the new objects first and tears the old scene down only once the builder has
 * succeeded. One name and one background operation are remembered, so a newer request of the same
 * kind replaces the older.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {
void logNotInList(std::string_view name) {
  Log::error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the scene list");
}
}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  // An empty scene stands in until the first load, so active_ is not null and objects can already
  // be created.
  loaded_.push_back(std::make_unique<Scene>("", -1));
  active_ = loaded_.back().get();
}

// Both lists grow together, since build uses a name's index to pick its builder. For a repeated
// name, lookups find the first.
void SceneManager::addScene(std::string name, SceneBuilder builder) {
  names_.push_back(std::move(name));
  builders_.push_back(std::move(builder));
}

int SceneManager::sceneIndex(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return int(i);
  return -1;
}

bool SceneManager::loadScene(std::string_view name) {
  if (sceneIndex(name) < 0) {
    logNotInList(name);
    return false;
  }
  pendingLoad_ = std::string(name);
  return true;
}

bool SceneManager::loadScene(int index) {
  if (index < 0 || size_t(index) >= names_.size()) {
    Log::error("Scene with index " + std::to_string(index) + " couldn't be loaded: not in the scene list");
    return false;
  }
  pendingLoad_ = names_[size_t(index)];
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoad>();
  op->name = std::string(name);
  // An unknown name yields an operation that is already done, so a caller polling isDone stops
  // waiting.
  if (sceneIndex(name) < 0) {
    logNotInList(name);
    op->isDone = true;
    return op;
  }
  pendingAsync_ = op;
  asyncFrame_ = world_.time().frameCount;
  return op;
}

bool SceneManager::loadSceneNow(std::string_view name, std::string& error) {
  if (sceneIndex(name) < 0) {
    error = "scene '" + std::string(name) + "' is not in the scene list";
    return false;
  }
  return build(std::string(name), error);
}

void SceneManager::switchPending() {
  std::string name;
  if (!pendingLoad_.empty()) {
    // Swapping empties the request before build runs, so a load asked for during the switch
    // survives until the next frame.
    name.swap(pendingLoad_);
  } else if (pendingAsync_) {
    // Ready one frame after the request, switched the frame after that.
    int64_t waited = world_.time().frameCount - asyncFrame_;
    // Asked for in frame 10: frame 11 has waited 1 and reports 0.9, frame 12 has waited 2 and
    // switches.
    if (waited < 2) {
      pendingAsync_->progress = 0.9f;
      return;
    }
    name = pendingAsync_->name;
  } else {
    return;
  }
  std::string error;
  if (!build(name, error)) Log::error(error);
  // isDone is set even if build failed: it means finished, not loaded.
  if (pendingAsync_ && pendingAsync_->name == name) {
    pendingAsync_->progress = 1.0f;
    pendingAsync_->isDone = true;
    pendingAsync_.reset();
  }
}

bool SceneManager::build(const std::string& name, std::string& error) {
  const int index = sceneIndex(name);
  auto scene = std::make_unique<Scene>(name, index);
  // Build the new scene without running any step, so a refused load leaves the old one running.
  building_ = scene.get();
  bool ok = builders_[size_t(index)](world_, *scene, error);
  building_ = nullptr;
  if (!ok) {
    // Copied, because discardBuilt detaches each root from the scene's own list.
    std::vector<GameObject*> roots = scene->roots();
    for (GameObject* r : roots) world_.discardBuilt(*r);
    if (error.empty()) error = "scene '" + name + "' refused to load";
    lastLoadError_ = error;
    return false;
  }
  lastLoadError_.clear();
  // The old scene's objects get their disabled and destruction steps; persistent ones stay.
  std::vector<Scene*> old;
  for (auto& s : loaded_) old.push_back(s.get());
  // active_ still names the old scene here, so objects created by destruction steps land there and
  // are destroyed too.
  world_.unloadScenes(old);
  loaded_.clear();
  loaded_.push_back(std::move(scene));
  active_ = loaded_.back().get();
  world_.scenesUnloaded();
  // Activation runs game code that may add or move roots, so a copy is walked.
  std::vector<GameObject*> roots = active_->roots();
  for (GameObject* r : roots) world_.activateBuilt(*r);
  return true;
}

std::vector<Scene*> SceneManager::scenesInOrder() const {
  std::vector<Scene*> out;
  for (auto& s : loaded_) out.push_back(s.get());
  out.push_back(persistent_.get());
  return out;
}

}  // namespace dq
