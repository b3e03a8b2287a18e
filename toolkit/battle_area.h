#pragma once
// The area enemy flight AIs fight in, marked by a component of the game.

#include <glm/vec3.hpp>

namespace dq::kit {

/// Implemented next to dq::Component by the scene's battle centre; the enemy flight AI finds the
/// first one in the loaded scene when it starts.
class BattleArea {
 public:
  virtual ~BattleArea() = default;
  /// World position of the centre of the battle.
  virtual glm::vec3 battleCentre() const = 0;
  /// True: enemies drive on the floor; false: they fly.
  virtual bool fixedFloor() const = 0;
};

}  // namespace dq::kit
