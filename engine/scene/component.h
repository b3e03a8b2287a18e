#pragma once
// Base class of every behaviour attached to a scene object.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace dq {

class ClassInfo;
class GameObject;
class Transform;
class World;
struct RoutineState;
class Routine;
class Collider;
struct Collision;

/// The steps that run from per-step lists; a component is in a list only if its class overrides it.
enum class Step : uint8_t { Fixed, Update, Late, Gui, Count };

/// A component lives as long as its scene object and never outlives it. The engine calls the
/// lifecycle hooks below in the order written in docs/architecture.md; override the ones you need.
/// Hooks are public so the engine can see which ones a class overrides; game code never calls them.
class Component : public Object {
 public:
  // Components come from the block pool: those made together lie together for the frame steps.
  DQ_POOLED_ALLOCATION
  Component();
  ~Component() override;

  // Lifecycle hooks, in the order they first run.
  virtual void awake() {}        ///< creation step: once, when the object is (or becomes) active
  virtual void onEnable() {}     ///< each time it becomes enabled and active
  virtual void start() {}        ///< first-run step: once, before its first frame step, while enabled
  virtual void fixedUpdate() {}  ///< physics step: every 0.02 s of game time
  virtual void update() {}       ///< frame step
  virtual void lateUpdate() {}   ///< late frame step
  virtual void onGUI() {}        ///< interface drawing step (immediate-mode labels)
  virtual void onDisable() {}    ///< when it stops being enabled and active (also before destruction)
  virtual void onDestroy() {}    ///< destruction step

  // Contacts, delivered by the physics after each physics step to the components of both objects
  // (on active objects only; the argument is valid only during the call: do not keep it).
  virtual void onTriggerEnter(Collider&) {}  ///< `other` entered a trigger volume of either object
  virtual void onTriggerStay(Collider&) {}   ///< every physics step while the overlap lasts
  virtual void onTriggerExit(Collider&) {}   ///< the overlap ended (or the other side went away)
  virtual void onCollisionEnter(const Collision&) {}  ///< two solid bodies began touching

  /// The application went to the background or lost the window's focus (true), or came back
  /// (false); delivered at the input step of the next frame to every enabled, active component.
  virtual void onApplicationPause(bool /*paused*/) {}

  GameObject& gameObject() const { return *owner_; }
  // Frame steps call these for every component every frame: inline, through pointers set when
  // the component is attached.
  Transform& transform() const { return *transform_; }
  World& world() const;
  const Time& time() const { return *time_; }
  const ClassInfo& classInfo() const { return *classInfo_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool hasStarted() const { return started_; }

  /// Runs `routine` at once up to its first wait; it ends when this object is deactivated or destroyed.
  void startRoutine(Routine routine);
  void stopAllRoutines();
  /// Calls the method registered as `method` on this component after `delay` seconds of game time.
  void invoke(std::string_view method, float delay);
  /// As invoke, then again every `rate` seconds.
  void invokeRepeating(std::string_view method, float delay, float rate);
  void cancelInvoke();                         ///< cancels every pending delayed call of this component
  void cancelInvoke(std::string_view method);  ///< cancels the pending calls of `method`
  bool isInvoking(std::string_view method) const;

 private:
  friend class GameObject;  // attaches it, and stops its routines when the object goes inactive
  friend class World;       // runs its lifecycle steps and keeps its places in the step lists
  friend class Scheduler;   // keeps its routines

  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // its object's transform
  const Time* time_ = nullptr;      // its World's time
  const ClassInfo* classInfo_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;          // enabled, active and onEnable has run (onDisable is owed)
  bool startQueued_ = false;   // in the world's first-run queue
  bool destroyed_ = false;     // destruction step has run
  int32_t listSlot_[size_t(Step::Count)] = {-1, -1, -1, -1};
  std::vector<std::shared_ptr<RoutineState>> routines_;
};

/// Bit mask of the steps that T overrides. A hook declared anywhere below Component has another
/// member-pointer type than Component's own.
template <class T>
constexpr uint8_t stepMaskOf() {
  uint8_t mask = 0;
  using Hook = void (Component::*)();
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Hook>) mask |= 1u << uint8_t(Step::Fixed);
  if constexpr (!std::is_same_v<decltype(&T::update), Hook>) mask |= 1u << uint8_t(Step::Update);
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Hook>) mask |= 1u << uint8_t(Step::Late);
  if constexpr (!std::is_same_v<decltype(&T::onGUI), Hook>) mask |= 1u << uint8_t(Step::Gui);
  return mask;
}

}  // namespace dq
