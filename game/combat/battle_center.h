#pragma once
// Marks the centre of the battle area that the enemies' flight AI fights in.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/battle_area.h"

namespace game {

class BattleCenter : public dq::Component, public dq::kit::BattleArea {
 public:
  bool FixedFloor = true;  ///< setting read by the enemy flight AI: enemies drive instead of fly

  glm::vec3 battleCentre() const override;
  bool fixedFloor() const override { return FixedFloor; }

  static void reflect(dq::ClassBuilder<BattleCenter>& c);
};

}  // namespace game
