#pragma once
// A promotion icon holder: while it is enabled the ad icon service draws a more-apps icon into it,
// and every 8.5 s the icon is taken away for 0.5 s and comes back refreshed.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/script/routine.h"

namespace game {

class MoreAppsAdIcon : public dq::Component {
 public:
  int sceneIndex = 0;  ///< the placement handed to the service with the icon

  void onEnable() override;
  void onDisable() override;
  /// Waits 8 s, hides the icon ad, waits 0.5 s, shows it, and begins again.
  dq::Routine DelayForAdIcon();

  static void reflect(dq::ClassBuilder<MoreAppsAdIcon>& c);
};

}  // namespace game
