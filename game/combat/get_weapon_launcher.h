#pragma once
// Exposes one launcher of the player's vehicle to the level's homing zone.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/weapon_launcher.h"

namespace game {

/// No behaviour of its own.
class GetWeaponLauncher : public dq::Component {
 public:
  dq::Ref<dq::kit::WeaponLauncher>
      wp;  ///< set in the scene: the launcher whose homing zones switch

  static void reflect(dq::ClassBuilder<GetWeaponLauncher>& c);
};

}  // namespace game
