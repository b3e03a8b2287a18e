/*
 * Gathers the launchers below an object and routes fire requests to one of them by index. awake()
 * builds the list and shares the tag list, start() hands out the settings, and update() marks the
 * selected launcher active. The launch and switch calls change CurrentWeapon, which may hold an
 * invalid index; GetCurrentWeapon() turns that into null.
 */
#include "toolkit/weapon_switcher.h"

#include "engine/scene/game_object.h"
#include "toolkit/hierarchy.h"

namespace dq::kit {

WeaponSwitcher::WeaponSwitcher()
    : TargetTag(std::make_shared<std::vector<std::string>>(1, "Enemy")) {}

// Creation step: the children may not have been brought to life yet, so the search goes by each
// object's own active flag.
void WeaponSwitcher::awake() {
  std::vector<WeaponLauncher*> found = componentsBelow<WeaponLauncher>(gameObject());
  if (found.empty()) return;
  // Made only when something was found; the other methods take a null list as no weapons.
  WeaponLists = std::make_shared<std::vector<Ref<WeaponLauncher>>>(found.begin(), found.end());
  for (WeaponLauncher* w : found) w->targetTags = TargetTag;
}

void WeaponSwitcher::start() {
  if (!WeaponLists) return;
  for (auto& ref : *WeaponLists) {
    if (WeaponLauncher* w = ref.get()) {
      // Handed out again in case TargetTag was pointed at another list after awake().
      w->targetTags = TargetTag;
      w->showCrosshair = ShowCrosshair;
    }
  }
}

void WeaponSwitcher::update() {
  if (!WeaponLists) return;
  // All are cleared before one is set, so at most one stays active, and none when the index is
  // invalid.
  for (auto& ref : *WeaponLists)
    if (WeaponLauncher* w = ref.get()) w->active = false;
  if (WeaponLauncher* w = GetCurrentWeapon()) w->active = true;
}

WeaponLauncher* WeaponSwitcher::GetCurrentWeapon() const {
  return isValidIndex(CurrentWeapon) ? (*WeaponLists)[size_t(CurrentWeapon)].get() : nullptr;
}

void WeaponSwitcher::LaunchWeapon(int index) {
  if (!WeaponLists) return;
  // Stored even when out of range; nothing fires then until a valid index is chosen.
  CurrentWeapon = index;
  if (WeaponLauncher* w = GetCurrentWeapon()) w->shoot();
}

void WeaponSwitcher::LaunchWeapon() {
  if (WeaponLauncher* w = GetCurrentWeapon()) w->shoot();
}

void WeaponSwitcher::SwitchWeapon() {
  if (!WeaponLists) return;
  CurrentWeapon += 1;
  // With three launchers, 2 goes to 3 and so back to 0.
  if (CurrentWeapon >= int(WeaponLists->size())) CurrentWeapon = 0;
}

// LaunchWeapon is overloaded, so the casts pick which version each name binds to.
void WeaponSwitcher::reflect(ClassBuilder<WeaponSwitcher>& c) {
  c.name("WeaponSwitcher")
      .base<Component>()
      .property("TargetTag", &WeaponSwitcher::targetTagList, &WeaponSwitcher::setTargetTagList)
      .property("WeaponLists", &WeaponSwitcher::weaponList)
      .field("CurrentWeapon", &WeaponSwitcher::CurrentWeapon)
      .field("ShowCrosshair", &WeaponSwitcher::ShowCrosshair)
      .method("LaunchWeapon",
              static_cast<void (WeaponSwitcher::*)()>(&WeaponSwitcher::LaunchWeapon))
      .method("LaunchWeaponAt",
              static_cast<void (WeaponSwitcher::*)(int)>(&WeaponSwitcher::LaunchWeapon))
      .method("SwitchWeapon", &WeaponSwitcher::SwitchWeapon);
}

}  // namespace dq::kit
