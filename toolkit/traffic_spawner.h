#pragma once
// Keeps a few traffic cars around a moving point (a camera): a car left far behind is put back
// on the floor ahead of it.

#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/kit_random.h"

namespace dq::kit {

/// Every `checkInterval` seconds of game time, each active car of `cars` farther than
/// `keepRadius` (measured flat) from this object is moved to a free spot of floor `spawnDistance`
/// ahead of it (its forward axis laid flat), up to `spread` to either side, turned a random way
/// and stopped. A spot is free when a ray from above meets a surface no higher than
/// `maxFloorHeight` (not a rock or a roof); when none of a few tries is free the car waits for
/// the next check. Hidden cars (shot down) are left alone.
class TrafficSpawner : public Component {
 public:
  std::vector<Ref<GameObject>> cars;  ///< the traffic cars it keeps near (objects, not owned)
  float keepRadius = 90.0f;           ///< metres
  float spawnDistance = 55.0f;        ///< metres ahead where a car comes back
  float spread = 35.0f;               ///< metres to either side of that point
  float maxFloorHeight = 0.6f;        ///< world height a free spot's surface may have, metres
  float dropHeight = 1.0f;            ///< metres above the floor a car is put at
  float checkInterval = 1.0f;         ///< seconds of game time between checks

  /// Cars moved so far.
  int moved() const { return moved_; }

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<TrafficSpawner>& c);

 private:
  bool relocate(GameObject& car);
  KitRandom random_{0x7a11c0deu};
  float sinceCheck_ = 0.0f;
  int moved_ = 0;
};

}  // namespace dq::kit
