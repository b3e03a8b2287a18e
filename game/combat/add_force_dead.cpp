/*
 * Both steps happen once, at the first run: the kill goes to the shared level count, then the
 * force to the wreck's own Rigidbody.
 */
#include "game/combat/add_force_dead.h"

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/combat/kill_count.h"

namespace game {

void throwWreckUp(dq::Component& wreck) {
  auto* rb = wreck.gameObject().getComponent<dq::Rigidbody>();
  if (!rb) {
    dq::Log::warning(wreck.classInfo().name() + " on '" + wreck.gameObject().path() +
                     "' has no Rigidbody to throw");
    return;
  }
  // This mode divides by mass: a 1000 kg body accelerates at 60 m/s² for the step.
  rb->addForce({0.0f, AddForceDead::kUpwardForce, 0.0f}, dq::ForceMode::Force);
}

void AddForceDead::start() {
  countEnemyKill();
  throwWreckUp(*this);
}

void AddForceDead::reflect(dq::ClassBuilder<AddForceDead>& c) {
  c.name("AddForceDead").base<dq::Component>();
}

}  // namespace game
