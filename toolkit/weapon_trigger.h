#pragma once
// Fires one launcher of a weapon switcher from a named control button (the riding bike's guns).

#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/weapon_switcher.h"

namespace dq::kit {

/// Each frame the button is held (or, without `hold`, went down) it asks the switcher to launch
/// `weaponIndex`, which selects it; the launcher's fire interval paces a held button.
class WeaponTrigger : public Component {
 public:
  Ref<WeaponSwitcher> switcher;  ///< found on this object when unset
  std::string buttonName = "Fire1";
  int weaponIndex = 0;
  bool hold = true;  ///< fire while held (false: once per press)

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<WeaponTrigger>& c);
};

}  // namespace dq::kit
