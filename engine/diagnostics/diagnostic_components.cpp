/*
 * Probe components that write engine events to the log and keep counters readable through
 * reflection. LifecycleLogger reports the callbacks it receives, while the other three start a
 * routine, a delayed call or a tween in start() and log when it comes back to them.
 * registerDiagnosticComponents() adds the four classes to the global registry.
 */
#include "engine/diagnostics/diagnostic_components.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {

void LifecycleLogger::line(const char* step) {
  Log::info("[Lifecycle] " + gameObject().name() + " " + step + " frame " + std::to_string(time().frameCount));
}
void LifecycleLogger::awake() { line("awake"); }
void LifecycleLogger::onEnable() { line("onEnable"); }
void LifecycleLogger::start() { line("start"); }
void LifecycleLogger::fixedUpdate() {
  // The flag is never reset, so disabling and enabling the component again doesn't log this step a
  // second time.
  if (!loggedFixed_) line("fixedUpdate");
  loggedFixed_ = true;
}
void LifecycleLogger::update() {
  // The increment runs on every update, so frames keeps counting after the one logged line.
  if (frames++ == 0) line("update");
}
void LifecycleLogger::lateUpdate() {
  if (!loggedLate_) line("lateUpdate");
  loggedLate_ = true;
}
void LifecycleLogger::onGUI() {
  if (!loggedGui_) line("onGUI");
  loggedGui_ = true;
}
void LifecycleLogger::onDisable() { line("onDisable"); }
void LifecycleLogger::onDestroy() { line("onDestroy"); }

void LifecycleLogger::reflect(ClassBuilder<LifecycleLogger>& c) {
  c.name("LifecycleLogger").base<Component>().field("frames", &LifecycleLogger::frames);
}

void RoutineProbe::start() { startRoutine(run()); }

Routine RoutineProbe::run() {
  // Each pass suspends for a fresh wait, so 0.5 seconds and 3 repeats fire near 0.5, 1.0 and 1.5
  // seconds after the start. With repeats at 0 or below the routine ends without firing.
  for (int i = 0; i < repeats; ++i) {
    co_await WaitForSeconds(seconds);
    ++fired;
    char t[32];
    // Four significant digits: 12.3456 is logged as 12.35.
    std::snprintf(t, sizeof t, "%.4g", time().time);
    Log::info("[Routine] " + gameObject().name() + " fired " + std::to_string(fired) + " at " + t);
  }
}

void RoutineProbe::reflect(ClassBuilder<RoutineProbe>& c) {
  c.name("RoutineProbe").base<Component>().field("seconds", &RoutineProbe::seconds)
      .field("repeats", &RoutineProbe::repeats).field("fired", &RoutineProbe::fired);
}

void InvokeProbe::start() {
  // The method is named by text, so the string has to stay the same as the one registered in
  // reflect().
  if (rate > 0) invokeRepeating("Ping", delay, rate);
  else invoke("Ping", delay);
}

void InvokeProbe::Ping() {
  ++pings;
  Log::info("[Invoke] " + gameObject().name() + " ping " + std::to_string(pings));
}

void InvokeProbe::reflect(ClassBuilder<InvokeProbe>& c) {
  c.name("InvokeProbe").base<Component>().field("delay", &InvokeProbe::delay).field("rate", &InvokeProbe::rate)
      .field("pings", &InvokeProbe::pings).method("Ping", &InvokeProbe::Ping).method("Stop", &InvokeProbe::Stop);
}

void TweenProbe::start() {
  // Completion comes back through the name "Done" on the game object, which ties this string to
  // the method entry in reflect().
  world().tweens().scale(gameObject(), target, duration).setDelay(delay).setEase(Ease::OutBack)
      .setOnComplete(&gameObject(), "Done");
}

void TweenProbe::Done() {
  done = true;
  Log::info("[Tween] " + gameObject().name() + " done");
}

void TweenProbe::reflect(ClassBuilder<TweenProbe>& c) {
  c.name("TweenProbe").base<Component>().field("target", &TweenProbe::target)
      .field("duration", &TweenProbe::duration).field("delay", &TweenProbe::delay).field("done", &TweenProbe::done)
      .method("Done", &TweenProbe::Done);
}

void registerDiagnosticComponents() {
  auto& r = ClassRegistry::global();
  r.add<LifecycleLogger>();
  r.add<RoutineProbe>();
  r.add<InvokeProbe>();
  r.add<TweenProbe>();
}

}  // namespace dq
