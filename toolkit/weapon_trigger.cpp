/*
 * Polls one control button each update and passes it to a WeaponSwitcher as a launch of a fixed
 * weapon index, which also selects that weapon.
 */
#include "toolkit/weapon_trigger.h"

#include "engine/input/controls.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq::kit {

void WeaponTrigger::start() {
  // A switcher that is already set wins over the one on this object.
  if (!switcher) switcher = gameObject().getComponent<WeaponSwitcher>();
}

void WeaponTrigger::update() {
  const Controls* controls = world().service<Controls>();
  WeaponSwitcher* s = switcher.get();
  if (!controls || !s) return;
  // While held, this asks on every update; the launcher's fire interval sets the actual rate.
  if (hold ? controls->button(buttonName) : controls->buttonDown(buttonName))
    s->LaunchWeapon(weaponIndex);
}

void WeaponTrigger::reflect(ClassBuilder<WeaponTrigger>& c) {
  c.name("WeaponTrigger")
      .base<Component>()
      .field("switcher", &WeaponTrigger::switcher)
      .field("buttonName", &WeaponTrigger::buttonName)
      .field("weaponIndex", &WeaponTrigger::weaponIndex)
      .field("hold", &WeaponTrigger::hold);
}

}  // namespace dq::kit
