/*
 * Adds only a class name for reflection; all behaviour is inherited from WeaponSwitcher.
 */
#include "game/combat/weapon_controller1.h"

#include "engine/scene/game_object.h"

namespace game {

void WeaponController1::reflect(dq::ClassBuilder<WeaponController1>& c) {
  c.name("WeaponController1").base<dq::kit::WeaponSwitcher>();
}

}  // namespace game
