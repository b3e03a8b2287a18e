#pragma once
// Carries a level on after one of its parking tasks. A done task leaves the player's vehicle
// frozen on the spot (and, after the first task of levels 1 and 2, hidden under the fade); this
// brings it back: when the level's task count reaches `task`, and `delay` seconds of game time
// later, both of the player's vehicles are free to move again, the player changes between riding
// and flying if `changeMode` asks for it, the vehicle now in use is shown (at this object's pose
// if `moveVehicle`), and the objects of the next part of the mission are shown.

#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// In a level's hurdles group, one per task that needs a way on.
class NextTask : public dq::Component {
 public:
  int task = 1;                             ///< the level's task count that sets it off
  float delay = 1.4f;                       ///< seconds of game time after the count is reached
  bool moveVehicle = false;  ///< put the vehicle in use at this object's pose (else: where it is)
  bool changeMode = false;   ///< switch between riding and flying, as the mode button does
  std::vector<dq::Ref<dq::GameObject>> show;  ///< shown when it acts (the next parking spot, ...)
  std::vector<dq::Ref<dq::GameObject>> hide;  ///< hidden when it acts (the spot just used, ...)
  bool done = false;                        ///< run-time: it has acted

  void update() override;
  /// Acts now: the vehicle placed, shown and released, the two lists applied.
  void Carry();

  static void reflect(dq::ClassBuilder<NextTask>& c);
};

}  // namespace game
