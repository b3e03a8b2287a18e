#include "game/level/player_check.h"

#include "game/combat/get_weapon_launcher.h"
#include "game/level/pt07_game_play.h"
#include "game/level/trigger_contact.h"
#include "toolkit/weapon_launcher.h"

namespace game {

void PlayerCheck::setHoming(dq::Collider& other, bool on) {
  if (!taggedContact(other, "Player")) return;
  PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  dq::GameObject* player = game ? game->mainPlayer.get() : nullptr;
  if (!player) return;
  if (auto* holder = player->getComponent<GetWeaponLauncher>())
    if (dq::kit::WeaponLauncher* launcher = holder->wp.get()) launcher->homing = on;
}

// The physics reports the first step of an overlap as an enter and the later ones as stays; the
// flag is set on every one of them.
void PlayerCheck::onTriggerEnter(dq::Collider& other) {
  setHoming(other, true);
}

void PlayerCheck::onTriggerStay(dq::Collider& other) {
  setHoming(other, true);
}

void PlayerCheck::onTriggerExit(dq::Collider& other) {
  setHoming(other, false);
}

void PlayerCheck::reflect(dq::ClassBuilder<PlayerCheck>& c) {
  c.name("PlayerCheck").base<dq::Component>();
}

}  // namespace game
