#pragma once
// A vehicle's weapon controller: collects the launchers below it, keeps one selected and fires the
// selected one or a given one. The flight controller's weapon switcher, and the game's own weapon
// controller, are this class.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/weapon_launcher.h"

namespace dq::kit {

/// Member names follow the content that sets them (`TargetTag`, `WeaponLists`, `CurrentWeapon`).
class WeaponSwitcher : public Component {
 public:
  WeaponSwitcher();

  /// Target tags handed to every launcher; one list object shared by all of them, so changing
  /// its contents later changes every launcher's targets. Default: {"Enemy"}.
  std::shared_ptr<std::vector<std::string>> TargetTag;
  /// The launchers found below the object when it was created, in the order found; none (no
  /// list at all) when there were none. Entries may die; every step skips dead ones.
  std::shared_ptr<std::vector<Ref<WeaponLauncher>>> WeaponLists;
  int CurrentWeapon = 0;       ///< zero-based index of the selected launcher
  bool ShowCrosshair = false;  ///< handed to every launcher's crosshair flag when it first runs

  /// The launcher at CurrentWeapon when that index is valid and the launcher lives; else nullptr.
  WeaponLauncher* GetCurrentWeapon() const;
  /// Selects `index`, then fires the launcher there once if the index is valid and it lives.
  void LaunchWeapon(int index);
  /// Fires the launcher at CurrentWeapon once, if the index is valid and it lives.
  void LaunchWeapon();
  /// Next launcher; back to 0 after the last.
  void SwitchWeapon();
  /// Number of entries in WeaponLists (0 when there is no list).
  int weaponCount() const { return WeaponLists ? int(WeaponLists->size()) : 0; }

  void awake() override;
  void start() override;
  void update() override;

  /// Reflected names: TargetTag, WeaponLists (read only), CurrentWeapon, ShowCrosshair; methods
  /// LaunchWeapon, LaunchWeaponAt (the one with an index: names cannot be overloaded),
  /// SwitchWeapon.
  static void reflect(ClassBuilder<WeaponSwitcher>& c);

 private:
  bool isValidIndex(int index) const {
    return WeaponLists && index >= 0 && index < int(WeaponLists->size());
  }
  std::vector<std::string> targetTagList() const { return *TargetTag; }
  void setTargetTagList(std::vector<std::string> tags) { *TargetTag = std::move(tags); }
  std::vector<Ref<WeaponLauncher>> weaponList() const {
    return WeaponLists ? *WeaponLists : std::vector<Ref<WeaponLauncher>>{};
  }
};

}  // namespace dq::kit
