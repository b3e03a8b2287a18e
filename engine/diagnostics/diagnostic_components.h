#pragma once
// Small components that make the engine's timing visible in the log: the smoke scene uses them to
// show the lifecycle order, a routine, a delayed call and a tween working through the host.

#include <glm/vec3.hpp>
#include <string>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/script/routine.h"

namespace dq {

/// Logs "[Lifecycle] NAME step" for every lifecycle step, frame steps only for the first frame.
class LifecycleLogger : public Component {
 public:
  void awake() override;
  void onEnable() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;
  void lateUpdate() override;
  void onGUI() override;
  void onDisable() override;
  void onDestroy() override;

  int frames = 0;  ///< frame steps run so far
  static void reflect(ClassBuilder<LifecycleLogger>& c);

 private:
  void line(const char* step);
  bool loggedFixed_ = false, loggedLate_ = false, loggedGui_ = false;
};

/// Waits `seconds` of game time `repeats` times in a routine started at its first run; logs
/// "[Routine] NAME fired K at T" each time.
class RoutineProbe : public Component {
 public:
  float seconds = 0.5f;  ///< game seconds between firings
  int repeats = 3;       ///< firings before the routine ends
  int fired = 0;         ///< firings so far
  void start() override;
  Routine run();
  static void reflect(ClassBuilder<RoutineProbe>& c);
};

/// Calls its method "Ping" after `delay` seconds of game time, then every `rate` seconds if
/// rate > 0; "Ping" logs "[Invoke] NAME ping K".
class InvokeProbe : public Component {
 public:
  float delay = 1.0f;  ///< game seconds before the first call
  float rate = 0.0f;   ///< game seconds between calls, 0 for one call
  int pings = 0;
  void start() override;
  void Ping();
  void Stop() { cancelInvoke(); }
  static void reflect(ClassBuilder<InvokeProbe>& c);
};

/// Scales its object to `target` over `duration` seconds with an out-back curve when it first
/// runs, and logs "[Tween] NAME done" when the tween calls "Done".
class TweenProbe : public Component {
 public:
  glm::vec3 target{2.0f, 2.0f, 2.0f};
  float duration = 1.0f;  ///< seconds of game time
  float delay = 0.0f;
  bool done = false;
  void start() override;
  void Done();
  static void reflect(ClassBuilder<TweenProbe>& c);
};

/// Registers the classes above by name.
void registerDiagnosticComponents();

}  // namespace dq
