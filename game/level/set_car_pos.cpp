/*
 * Overwrites only y of the world position when the component is disabled, so x and z survive.
 */
#include "game/level/set_car_pos.h"

#include "engine/scene/transform.h"

namespace game {

void SetCarPos::onDisable() {
  glm::vec3 p = transform().position();
  p.y = kHeight;
  transform().setPosition(p);
}

void SetCarPos::reflect(dq::ClassBuilder<SetCarPos>& c) {
  c.name("SetCarPos").base<dq::Component>();
}

}  // namespace game
