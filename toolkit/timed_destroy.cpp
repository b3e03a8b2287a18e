/*
 * Schedules an object's destruction through a delayed call, which destroyAfter can set up or move.
 */
#include "toolkit/timed_destroy.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq::kit {

void TimedDestroy::start() {
  if (!std::isfinite(lifetime) || lifetime < 0.0f) return;
  invoke("Expire", lifetime);
}

void TimedDestroy::Expire() {
  world().destroy(gameObject());
}

void TimedDestroy::reflect(ClassBuilder<TimedDestroy>& c) {
  c.name("TimedDestroy")
      .base<Component>()
      .field("lifetime", &TimedDestroy::lifetime)
      .method("Expire", &TimedDestroy::Expire);
}

void destroyAfter(GameObject& object, float seconds) {
  auto* timer = object.getComponent<TimedDestroy>();
  if (!timer) {
    // The lifetime set next is read when start runs.
    timer = object.addComponent<TimedDestroy>();
    timer->lifetime = seconds;
    return;
  }
  // Once started, the pending call must be replaced. Before that, start will read the new lifetime
  // by itself.
  if (timer->hasStarted()) {
    timer->cancelInvoke("Expire");
    timer->invoke("Expire", seconds);
  }
  timer->lifetime = seconds;
}

}  // namespace dq::kit
