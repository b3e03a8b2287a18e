#pragma once
// A level zone that switches weapon homing on for the player's current vehicle while a player
// vehicle is inside it, and off when one leaves.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// On a trigger volume. The flag set is that of the launcher `wp` held by the GetWeaponLauncher
/// of the controller's mainPlayer, whichever player vehicle touched the zone.
class PlayerCheck : public dq::Component {
 public:
  void onTriggerEnter(dq::Collider& other) override;
  void onTriggerStay(dq::Collider& other) override;
  void onTriggerExit(dq::Collider& other) override;

  static void reflect(dq::ClassBuilder<PlayerCheck>& c);

 private:
  static void setHoming(dq::Collider& other, bool on);
};

}  // namespace game
