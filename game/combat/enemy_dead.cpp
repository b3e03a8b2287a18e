/*
 * The killer's tag is read at the moment of death, so a player already retagged by its own death
 * earns no kill.
 */
#include "game/combat/enemy_dead.h"

#include "engine/scene/game_object.h"
#include "game/combat/kill_count.h"

namespace game {

void EnemyDead::OnDead(dq::GameObject* killer) {
  if (!killer) return;
  if (killer->compareTag("Player")) countEnemyKill();
}

void EnemyDead::reflect(dq::ClassBuilder<EnemyDead>& c) {
  c.name("EnemyDead").base<FlightOnDead>();
}

}  // namespace game
