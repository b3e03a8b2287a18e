#pragma once
// The game's weapon controller: collects the launchers below its object, keeps one selected, and
// fires the selected one or a given one when its buttons ask.

#include "engine/reflect/class_info.h"
#include "toolkit/weapon_switcher.h"

namespace game {

/// The kit's weapon switcher under the name the game's scenes use; the flying bike's switcher
/// behaves the same because it is the same class. Creation step: every launcher on the object and
/// its children (not on hidden ones) goes into WeaponLists, in the order found, and gets the
/// shared TargetTag list (WeaponLists stays none when there is no launcher). First run: every
/// launcher gets TargetTag and ShowCrosshair again. Every frame: only the launcher at
/// CurrentWeapon is active. GetCurrentWeapon, LaunchWeapon(index), LaunchWeapon() and
/// SwitchWeapon as in dq::kit::WeaponSwitcher.
class WeaponController1 : public dq::kit::WeaponSwitcher {
 public:
  static void reflect(dq::ClassBuilder<WeaponController1>& c);
};

}  // namespace game
