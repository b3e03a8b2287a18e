#pragma once
// The parking progress bar of the interface: once shown it fills at `speed`, and when full it
// freezes the player's vehicle and counts one parking task, whose effect depends on the level.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// On the bar's own object, which carries an image; its first child's first child carries
/// another. The bar does not watch the vehicle: a ParkingSpot shows and hides it.
class ParkingBar : public dq::Component {
 public:
  float speed = 0.5f;             ///< fill rate, bar lengths per second of game time
  float fill = 0.0f;              ///< fill level, 0 to 1
  dq::Ref<dq::GameObject> inner;  ///< the inner fill image; its horizontal scale shows `fill`
  bool once = false;              ///< the bar has completed since it was last shown

  void onEnable() override;  ///< starts again from empty
  void update() override;

  /// One parking task done: raises the controller's taskCounter and acts by level.
  void StartFading();
  /// Empties the bar picture; after the first task of levels 1 and 2 hides the player's vehicle.
  void CheckForNextTask();
  /// Wins the level by parking (once): the riding camera hidden, "RotateCam" shown (not on levels
  /// 1, 2, 7, 8), controls and the bar's images off, LevelComplete 6 s later.
  void CheckForComplete();

  static void reflect(dq::ClassBuilder<ParkingBar>& c);

 private:
  void CallLevelComplete();
};

}  // namespace game
