/*
 * Reports the death of the Damageable on its own object to all listeners, from whichever of its
 * two callers sees it first.
 */
#include "toolkit/player_death.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "toolkit/damageable.h"
#include "toolkit/game_over_listener.h"

namespace dq::kit {

void PlayerDeath::check() {
  if (reported || world().isQuitting()) return;
  const auto* health = gameObject().getComponent<Damageable>();
  if (!health || !health->isDead()) return;
  // Set before the calls, so a listener that disables this object re-enters check() and returns at
  // once.
  reported = true;
  for (GameOverListener* l : world().findObjectsOfType<GameOverListener>()) l->onPlayerDead();
}

void PlayerDeath::reflect(ClassBuilder<PlayerDeath>& c) {
  c.name("PlayerDeath").base<Component>().field("reported", &PlayerDeath::reported);
}

}  // namespace dq::kit
