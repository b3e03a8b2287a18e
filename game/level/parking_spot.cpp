/*
 * Shows the parking bar when the controller's current vehicle enters the trigger and hides it when
 * the last of that vehicle's colliders has left.
 */
#include "game/level/parking_spot.h"

#include "engine/scene/game_object.h"
#include "game/level/parking_bar.h"
#include "game/level/pt07_game_play.h"
#include "game/level/trigger_contact.h"

namespace game {

void ParkingSpot::checkUsedUp() {
  if (!once || !bar) return;
  if (auto* b = bar->getComponent<ParkingBar>(); b && b->once && bar->activeSelf()) used = true;
}

void ParkingSpot::onTriggerEnter(dq::Collider& other) {
  dq::GameObject* player = taggedContact(other, "Player");
  if (!player) return;
  // Another collider of the same vehicle is only counted: with two inside, the first exit leaves 1
  // and the bar stays up.
  if (occupant_.get() == player) {
    ++contacts_;
    return;
  }
  PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  if (!game || game->mainPlayer.get() != player || used) return;
  occupant_ = player;
  contacts_ = 1;
  if (dq::GameObject* b = bar.get()) b->setActive(true);
}

void ParkingSpot::onTriggerExit(dq::Collider& other) {
  dq::GameObject* player = taggedContact(other, "Player");
  if (!player || occupant_.get() != player || --contacts_ > 0) return;
  // Must come before the bar is hidden, because checkUsedUp requires the bar to be active.
  checkUsedUp();
  occupant_ = nullptr;
  contacts_ = 0;
  if (dq::GameObject* b = bar.get()) b->setActive(false);
}

void ParkingSpot::reflect(dq::ClassBuilder<ParkingSpot>& c) {
  c.name("ParkingSpot")
      .base<dq::Component>()
      .field("bar", &ParkingSpot::bar)
      .field("once", &ParkingSpot::once)
      .field("used", &ParkingSpot::used);
}

}  // namespace game
