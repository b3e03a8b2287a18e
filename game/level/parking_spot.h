#pragma once
// A parking place in a level: the parking bar is shown while the player's vehicle stands on it
// and hidden when it leaves, so the bar (which fills on its own once shown) completes only if the
// player stays on the spot.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// On a trigger volume. Several spots may share one bar: level 1's two parking tasks are two
/// spots with `once` set, each used up by the task done on it (one spot without `once` can also
/// serve twice, as the bar fills again each time it is shown).
class ParkingSpot : public dq::Component {
 public:
  dq::Ref<dq::GameObject> bar;  ///< the ParkingBar's object, shown and hidden by this spot
  bool once = false;            ///< a task completed on this spot uses it up
  bool used = false;            ///< run-time: used up; the bar is not shown by it again

  void onTriggerEnter(dq::Collider& other) override;
  void onTriggerExit(dq::Collider& other) override;

  static void reflect(dq::ClassBuilder<ParkingSpot>& c);

 private:
  void checkUsedUp();
  dq::Ref<dq::GameObject> occupant_;  // the player vehicle standing on the spot
  int contacts_ = 0;  // colliders of the occupant inside (a vehicle may have several)
};

}  // namespace game
