/*
 * The centre is read from the object's transform at each call, so moving the object moves the
 * battle area.
 */
#include "game/combat/battle_center.h"

#include "engine/scene/transform.h"

namespace game {

glm::vec3 BattleCenter::battleCentre() const {
  return transform().position();
}

void BattleCenter::reflect(dq::ClassBuilder<BattleCenter>& c) {
  c.name("BattleCenter").base<dq::Component>().field("FixedFloor", &BattleCenter::FixedFloor);
}

}  // namespace game
