/*
 * Only registers wp by name for reflection; nothing here runs during play.
 */
#include "game/combat/get_weapon_launcher.h"

#include "engine/scene/game_object.h"

namespace game {

void GetWeaponLauncher::reflect(dq::ClassBuilder<GetWeaponLauncher>& c) {
  c.name("GetWeaponLauncher").base<dq::Component>().field("wp", &GetWeaponLauncher::wp);
}

}  // namespace game
