/*
 * Each frame this picks one of two centre-of-mass offsets from the bike's current speed and writes
 * it into the BikeController that start looked up on the same object.
 */
#include "game/level/change_shift_center.h"

#include "engine/scene/game_object.h"
#include "toolkit/bike_controller.h"

namespace game {

void ChangeShiftCenter::start() {
  bikeScript = gameObject().getComponent<dq::kit::BikeController>();
  // Both offsets are written on start, so values given to these reflected fields earlier are
  // replaced.
  defaultCenter = glm::vec3(0.0f);
  changeCenter = glm::vec3(1.0f, 0.0f, 0.0f);
}

void ChangeShiftCenter::update() {
  dq::kit::BikeController* bike = bikeScript.get();
  if (!bike) return;
  bike->centerOfMassShift = bike->currentSpeed < 1.0f ? changeCenter : defaultCenter;
}

void ChangeShiftCenter::reflect(dq::ClassBuilder<ChangeShiftCenter>& c) {
  c.name("ChangeShiftCenter")
      .base<dq::Component>()
      .field("bikeScript", &ChangeShiftCenter::bikeScript)
      .field("defaultCenter", &ChangeShiftCenter::defaultCenter)
      .field("changeCenter", &ChangeShiftCenter::changeCenter);
}

}  // namespace game
