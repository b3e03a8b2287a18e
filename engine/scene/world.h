#pragma once
// The World runs the game: it owns every scene object, the scene manager, the object search, time,
// routines, delayed calls and tweens, and runs one frame in the fixed order written in
// docs/architecture.md.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random_stream.h"
#include "engine/core/service_table.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_search.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/invoker.h"
#include "engine/script/scheduler.h"
#include "engine/tween/tween_system.h"

namespace dq {

class PrefStore;

/// A piece of the engine that takes part in the frame (physics, input, rendering, audio).
/// Hooks default to nothing; each runs at its place in the frame.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void beginFrame() {}        ///< step 2: poll input
  virtual void physicsStep(float) {}  ///< step 5: after the components' physics steps
  virtual void draw() {}              ///< step 11: cameras and interface, before the GUI step
  virtual void endFrame() {}          ///< step 12, after deferred destruction
  virtual void sceneUnloaded() {}     ///< after a scene switch destroyed the old objects
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;  // deleted on purpose: every object points at its World
  World& operator=(const World&) = delete;

  // ---- frame ----
  /// Runs one frame of `realDelta` seconds (steps 1 to 12).
  void step(double realDelta);
  const Time& time() const { return time_; }
  void setTimeScale(float scale);
  /// Quit sequence: sets the quitting state, then disables and destroys every object.
  void shutdown();
  bool isQuitting() const { return quitting_; }
  bool hasShutDown() const { return shutDown_; }
  /// Set by game code or the host to end the host's loop after this frame.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  /// Set by the host when the application goes to the background or its window loses focus
  /// (true) and when it comes back (false). Components hear it through onApplicationPause at the
  /// input step of the next frame, once per change.
  void setApplicationPaused(bool paused) { applicationPausePending_ = paused; }
  /// The state the components were last told.
  bool applicationPaused() const { return applicationPaused_; }

  // ---- objects ----
  /// A new active object at the root of the active scene (or under `parent`).
  GameObject& createGameObject(std::string name = "New Game Object", GameObject* parent = nullptr);
  /// Marks `object` (and its subtree) for destruction at the end of the frame.
  void destroy(GameObject& object);
  /// Removes one component at the end of the frame.
  void destroy(Component& component);
  /// Moves the hierarchy of `object` into the persistent scene so scene loads keep it.
  void dontDestroyOnLoad(GameObject& object);
  /// A copy of `original` and its subtree (components copied through their reflected fields),
  /// placed at `position`/`rotation` in world space, under `parent` (nullptr: a root).
  GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                          GameObject* parent = nullptr);
  GameObject& instantiate(const GameObject& original);

  // ---- search: forwarded to search() (engine/scene/object_search.h says what each finds) ----
  ObjectSearch& search() { return search_; }
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    return search_.findObjectOfType<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    return search_.findObjectsOfType<T>(includeInactive);
  }
  Component* findObjectOfType(const ClassInfo& cls, bool includeInactive = false) const {
    return search_.findObjectOfType(cls, includeInactive);
  }
  std::vector<Component*> findObjectsOfType(const ClassInfo& cls, bool includeInactive = false) const {
    return search_.findObjectsOfType(cls, includeInactive);
  }
  GameObject* findWithTag(std::string_view tag) const { return search_.findWithTag(tag); }
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const {
    return search_.findGameObjectsWithTag(tag);
  }
  GameObject* find(std::string_view nameOrPath) const { return search_.find(nameOrPath); }
  GameObject* findByPath(std::string_view path) const { return search_.findByPath(path); }
  void forEachObject(const std::function<bool(GameObject&)>& visit) const { search_.forEachObject(visit); }
  void addTag(std::string tag) { search_.addTag(std::move(tag)); }
  bool isKnownTag(std::string_view tag) const { return search_.isKnownTag(tag); }

  // ---- named calls ----
  /// Calls `method` on every component of `object` whose class has it ("SendMessage").
  /// Returns false if none had it (a warning is logged unless `quiet`).
  bool sendMessage(GameObject& object, std::string_view method, const Value& arg = {}, bool quiet = false);
  /// Calls `method` on `component`; false with a reason if it has none or the argument is wrong.
  bool callMethod(Component& component, std::string_view method, const Value& arg, std::string& error);

  // ---- scenes: forwarded to scenes() (engine/scene/scene_manager.h) ----
  SceneManager& scenes() { return scenes_; }
  void addScene(std::string name, SceneBuilder builder) { scenes_.addScene(std::move(name), std::move(builder)); }
  const std::vector<std::string>& sceneNames() const { return scenes_.sceneNames(); }
  bool loadScene(std::string_view name) { return scenes_.loadScene(name); }
  bool loadScene(int index) { return scenes_.loadScene(index); }
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name) { return scenes_.loadSceneAsync(name); }
  /// The host's first scene and tests: builds and switches at once.
  bool loadSceneNow(std::string_view name, std::string& error) { return scenes_.loadSceneNow(name, error); }
  Scene* activeScene() const { return scenes_.activeScene(); }
  const std::string& lastLoadError() const { return scenes_.lastLoadError(); }

  // ---- services ----
  /// Makes `service` this World's T (not owned; see ServiceTable). Subsystems provide themselves
  /// when made for a World and withdraw when they go; the host provides what it makes.
  template <class T>
  void provide(T* service) { services_.provide(service); }
  /// Withdraws `service` if it is this World's T now.
  template <class T>
  void withdraw(const T* service) { services_.withdraw(service); }
  /// This World's T, or nullptr.
  template <class T>
  T* service() const { return services_.get<T>(); }
  /// This World's T; throws std::logic_error naming the type when nobody provided one.
  template <class T>
  T& require() const { return services_.require<T>(); }
  /// The table itself (owned services made on first use: `services().obtain<T>()`).
  ServiceTable& services() { return services_; }
  /// This World's random draws; the host seeds it (`--seed`) before the first scene.
  RandomStream& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  Invoker& invoker() { return invoker_; }
  TweenSystem& tweens() { return tweens_; }
  /// The preference store, if the host gave one (not owned).
  PrefStore* prefs() const { return prefs_; }
  void setPrefs(PrefStore* prefs) { prefs_ = prefs; }
  /// Adds a subsystem (owned by the caller; must outlive the World or be removed first).
  void addSubsystem(Subsystem* s) { subsystems_.push_back(s); }
  void removeSubsystem(Subsystem* s) { std::erase(subsystems_, s); }
  /// Screen size in pixels the interface lays out for (headless: the host's resolution).
  glm::ivec2 screenSize() const { return screenSize_; }
  void setScreenSize(glm::ivec2 size) { screenSize_ = size; }

  // ---- used by the loader, the scene nodes and the scene manager ----
  /// An object that runs no step until `activateBuilt`; the loader builds scenes with these.
  GameObject& createUnbuilt(std::string name, GameObject* parent, Scene* scene);
  /// Brings a built hierarchy to life (creation and enabled steps, parents before children).
  void activateBuilt(GameObject& root);
  /// Frees a built hierarchy that never came to life (a refused load).
  void discardBuilt(GameObject& root);
  /// Number of live objects, for tests and tools.
  size_t objectCount() const { return objectCount_; }
  /// A component's object became active in the hierarchy, or the component was enabled: its
  /// creation step if still owed, then its enabled step, and the step lists or the first-run queue.
  void componentBecameActive(Component& c);
  /// The other way: out of the step lists, then its disabled step (if its enabled one ran).
  void componentBecameInactive(Component& c);
  /// A switch: the disabled and destruction steps of every object of `scenes`, then the frees.
  void unloadScenes(const std::vector<Scene*>& scenes);
  /// A switch replaced the loaded scenes: tells the subsystems.
  void scenesUnloaded();

 private:
  void addToLists(Component& c);
  void removeFromLists(Component& c);
  void runStarts();
  void deliverApplicationPause();
  void runList(Step step);
  void compactLists();
  void flushDestroyQueue();
  void destroyNow(GameObject& o);
  void destroySceneObjects(Scene& scene);
  void runDestructionSteps(Component& c);  // routines stopped, disabled step, destruction step
  void destroyComponentNow(Component& c);

  // First member: destroyed last, so components still find their services while the World goes.
  ServiceTable services_;
  RandomStream random_;
  Time time_;
  double fixedAccumulator_ = 0.0;
  Scheduler scheduler_{time_};
  Invoker invoker_{time_};
  TweenSystem tweens_{*this, time_};
  PrefStore* prefs_ = nullptr;
  std::vector<Subsystem*> subsystems_;
  glm::ivec2 screenSize_{1280, 720};

  // The search (with the tag index) is declared before the scenes: objects still unindex
  // themselves while the World goes.
  ObjectSearch search_{scenes_};
  SceneManager scenes_{*this};

  std::vector<Component*> lists_[size_t(Step::Count)];
  bool listsDirty_ = false;
  std::vector<Ref<Component>> startQueue_;  // waiting for their first-run step
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  size_t objectCount_ = 0;
  bool quitting_ = false;
  bool shutDown_ = false;
  bool quitRequested_ = false;
  bool applicationPaused_ = false;
  bool applicationPausePending_ = false;
};

}  // namespace dq
