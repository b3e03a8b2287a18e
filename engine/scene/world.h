#pragma once
// The World runs the game: it owns every scene object, the scene list, time, routines, delayed
// calls and tweens, and runs one frame in the fixed order written in docs/architecture.md.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/random_stream.h"
#include "engine/core/service_table.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/script/invoker.h"
#include "engine/script/scheduler.h"
#include "engine/tween/tween_system.h"

namespace dq {

class PrefStore;
class World;

/// Builds the objects of one scene into `scene`; returns false with a message to refuse the load
/// (the World then destroys whatever it built, without running any step on it).
using SceneBuilder = std::function<bool(World& world, Scene& scene, std::string& error)>;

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

/// Background scene load in progress.
struct SceneLoad {
  std::string name;
  bool isDone = false;
  float progress = 0.0f;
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

  // ---- search (loaded scenes in load order, then the persistent scene; hierarchy order) ----
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  Component* findObjectOfType(const ClassInfo& cls, bool includeInactive = false) const;
  std::vector<Component*> findObjectsOfType(const ClassInfo& cls, bool includeInactive = false) const;
  /// The first active object with this tag in hierarchy order, or nullptr.
  GameObject* findWithTag(std::string_view tag) const;
  /// The active objects with this tag, in hierarchy order. Both searches look only at the objects
  /// with the tag (the World keeps them by tag), not at the whole scene; except for "Untagged".
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  /// "/A/B" from a scene root, or "Name" (or "A/B") anywhere; active objects only.
  GameObject* find(std::string_view nameOrPath) const;
  /// By path from a root of any loaded scene, inactive objects included ("/A/B/C").
  GameObject* findByPath(std::string_view path) const;
  /// Visits every object of the loaded scenes in hierarchy order; return false to stop.
  void forEachObject(const std::function<bool(GameObject&)>& visit) const;

  // ---- tags ----
  /// Tags that content may use; "Untagged" and the built-in ones are always known.
  void addTag(std::string tag);
  bool isKnownTag(std::string_view tag) const;

  // ---- named calls ----
  /// Calls `method` on every component of `object` whose class has it ("SendMessage").
  /// Returns false if none had it (a warning is logged unless `quiet`).
  bool sendMessage(GameObject& object, std::string_view method, const Value& arg = {}, bool quiet = false);
  /// Calls `method` on `component`; false with a reason if it has none or the argument is wrong.
  bool callMethod(Component& component, std::string_view method, const Value& arg, std::string& error);

  // ---- scenes ----
  /// Adds a scene to the scene list (its position is the order of adding; 0 starts the game).
  void addScene(std::string name, SceneBuilder builder);
  int sceneIndex(std::string_view name) const;  ///< -1 if not in the list
  const std::vector<std::string>& sceneNames() const { return sceneNames_; }
  /// Loads a scene at the start of the next frame. Returns false (and logs) if it is unknown.
  bool loadScene(std::string_view name);
  bool loadScene(int index);
  /// Loads in the background: switches when ready, at least one frame later.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  /// Builds and switches to a scene at once (the host's first scene, tests). Returns false with
  /// `error` if the scene refused to load; the old scene is then kept.
  bool loadSceneNow(std::string_view name, std::string& error);
  Scene* activeScene() const { return activeScene_; }
  Scene& persistentScene() { return *persistent_; }
  /// The message of the last scene load that was refused, empty if none.
  const std::string& lastLoadError() const { return lastLoadError_; }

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

  // ---- used by the loader and GameObject ----
  /// An object that runs no step until `activateBuilt`; the loader builds scenes with these.
  GameObject& createUnbuilt(std::string name, GameObject* parent, Scene* scene);
  /// Brings a built hierarchy to life (creation and enabled steps, parents before children).
  void activateBuilt(GameObject& root);
  /// Frees a built hierarchy that never came to life (a refused load).
  void discardBuilt(GameObject& root);
  /// Number of live objects, for tests and tools.
  size_t objectCount() const { return objectCount_; }

 private:
  friend class GameObject;
  friend class Component;

  // lifecycle
  void bringToLife(GameObject& o);  // after it became active in the hierarchy
  void componentBecameActive(Component& c);
  void componentBecameInactive(Component& c);
  void propagateActive(GameObject& o, bool parentActive);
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
  void detach(GameObject& o);
  void attachTo(GameObject& o, GameObject* parent, Scene* scene);
  void switchScene();
  bool buildScene(const std::string& name, std::string& error);
  void forEachIn(const GameObject& o, const std::function<bool(GameObject&)>& visit, bool& go) const;
  std::vector<Scene*> scenesInOrder() const;
  // The tag index. Every object whose tag is not "Untagged" is in the list of its tag (in no
  // particular order; GameObject::tagSlot_ is its place there) from its first tag until it is
  // freed; a search puts the active ones of the loaded scenes in hierarchy order.
  void retag(GameObject& o, std::string tag);
  void unindexTag(GameObject& o);
  std::vector<GameObject*> taggedInOrder(std::string_view tag, bool firstOnly) const;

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

  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Declared before the scenes: objects still unindex themselves while the World goes.
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
  std::vector<std::string> sceneNames_;
  std::vector<SceneBuilder> sceneBuilders_;
  std::vector<std::unique_ptr<Scene>> loaded_;  // at most one regular scene, for now
  std::unique_ptr<Scene> persistent_;
  Scene* activeScene_ = nullptr;
  Scene* building_ = nullptr;  // scene under construction: new objects go there, unbuilt
  std::string pendingLoad_;
  std::shared_ptr<SceneLoad> pendingAsync_;
  int64_t asyncFrame_ = 0;
  std::string lastLoadError_;
  std::vector<std::string> tags_;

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

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!includeInactive && !o.activeInHierarchy()) return true;
    found = o.getComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  forEachObject([&](GameObject& o) {
    if (includeInactive || o.activeInHierarchy())
      for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace dq
