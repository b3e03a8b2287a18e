#pragma once
// A persistent, one-per-type component: found in the loaded scenes or created on first use, and
// kept alive across scene loads.

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

/// Base of a component of which the game keeps exactly one instance, reached through
/// `T::Instance(world)`. T derives from `Singleton<T>`, is default-constructible and has a reflect
/// table whose name is the plain class name ("GameManager1"); that name appears in log lines.
/// Main thread only.
template <class T>
class Singleton : public dq::Component {
 public:
  /// The one instance of T: the registered one, else the first active T in the loaded scenes of
  /// `world`, else a new "(singleton) T" object that persists across scene loads. Returns nullptr once
  /// the application has begun to quit (with a warning). Not owned by the caller.
  static T* Instance(dq::World& world) {
    if (applicationIsQuitting) {
      dq::Log::warning(
          "[Singleton] Instance '" + typeName() +
          "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    // Held to the end, also when a creation step below throws.
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (_instance) return _instance.get();

    const std::vector<T*> found = world.findObjectsOfType<T>();
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() > 1) {
      dq::Log::error(
          "[Singleton] Something went really wrong  - there should never be more than 1 "
          "singleton! Reopening the scene might fix it.");
      return _instance.get();
    }

    if (!_instance) {
      // Named only after the add: the creation step's lines show the engine's default name.
      dq::GameObject& singleton = world.createGameObject();
      T* added = singleton.addComponent<T>();
      _instance = added;
      singleton.setName("(singleton) " + typeName());
      world.dontDestroyOnLoad(singleton);
      // The object's text form is its name followed by its kind, " (GameObject)".
      dq::Log::info("[Singleton] An instance of " + typeName() + " is needed in the scene, so '" +
                    singleton.name() + " (GameObject)' was created with DontDestroyOnLoad.");
    } else {
      dq::Log::info("[Singleton] Using instance already created: " +
                    _instance->gameObject().name());
    }
    return _instance.get();
  }

  /// Creation step: registers this component if none is registered (then runs Init), destroys
  /// this object if another one is registered, and keeps the object across scene loads.
  /// A class that overrides it calls Singleton<T>::awake() first.
  void awake() override {
    dq::GameObject& self = gameObject();
    dq::Log::info("[Singleton] Awake: " + self.name());
    if (!_instance) {
      _instance = self.getComponent<T>();
      dq::Log::info("[Singleton] _instance == null: " + _instance->gameObject().name());
      Init();
    } else if (_instance.get() != static_cast<T*>(this)) {
      dq::Log::info("[Singleton] _instance != this: " + _instance->gameObject().name());
      world().destroy(self);
    } else {
      Init();
    }
    world().dontDestroyOnLoad(self);
  }

  /// Destruction step: a component destroyed by the quit sequence stops Instance from creating
  /// another; a duplicate destroyed during play does not.
  void onDestroy() override {
    if (world().isQuitting()) applicationIsQuitting = true;
  }

  /// The plain class name of T from its reflect table ("GameManager1").
  static const std::string& typeName() { return dq::classOf<T>().name(); }

  /// Tests only: forgets the registered instance and the quit flag, as at type initialisation.
  static void resetForTests() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _instance.reset();
    applicationIsQuitting = false;
  }

 protected:
  /// Called once when this component registers itself (from the creation step). Writes one info
  /// line.
  virtual void Init() { dq::Log::info("[Singleton] Init Called of: " + gameObject().name()); }

  // The registered instance; a destroyed one reads as none.
  static inline dq::Ref<T> _instance;
  // Guards lookup and creation in Instance. Recursive because a creation step and Init run under
  // it (a new instance is added inside the lookup), and code reached from there may read Instance
  // again; it then gets the instance that has just registered instead of a deadlock.
  static inline std::recursive_mutex _lock;
  // Set by the destruction step during the quit sequence; Instance returns none from then on.
  static inline bool applicationIsQuitting = false;
};

}  // namespace game
