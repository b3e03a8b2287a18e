/*
 * The gun and the flight AI are looked up once at the first run; each frame then checks the
 * level's state before the distance, so an ended level overrides range.
 */
#include "game/combat/enemy_distance.h"

#include <glm/geometric.hpp>

#include "engine/scene/game_object.h"
#include "game/core/manager.h"
#include "game/level/pt07_game_play.h"

namespace game {

void EnemyDistance::start() {
  wp = gameObject().getComponentInChildren<dq::kit::WeaponLauncher>();
  ai_ = gameObject().getComponent<dq::kit::EnemyFlightAI>();
}

void EnemyDistance::update() {
  const bool over = Manager::Instance()->levelEnded();
  // Written every frame both ways, so the AI engages again if the level stops counting as ended.
  if (dq::kit::EnemyFlightAI* ai = ai_.get()) ai->engaged = !over;
  if (over) {
    if (dq::kit::WeaponLauncher* gun = wp.get()) gun->setEnabled(false);
    return;
  }
  PT07GamePlay* level = PT07GamePlay::gamePlayScript.get();
  dq::GameObject* player = level ? level->mainPlayer.get() : nullptr;
  // With no player to measure, dist and the gun keep their last state.
  if (!player) return;
  dist = glm::distance(transform().position(), player->transform().position());
  if (dq::kit::WeaponLauncher* gun = wp.get()) gun->setEnabled(dist < 30.0f);
}

void EnemyDistance::reflect(dq::ClassBuilder<EnemyDistance>& c) {
  c.name("EnemyDistance")
      .base<dq::Component>()
      .field("dist", &EnemyDistance::dist)
      .field("wp", &EnemyDistance::wp);
}

}  // namespace game
