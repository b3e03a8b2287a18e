#pragma once
// A loading overlay that fills its bar and hides itself after 4 s of real time.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/script/routine.h"

namespace dq {
class UiImage;
}

namespace game {

/// On the overlay object. The countdown runs in real time, so the overlay also goes away under a
/// time scale of 0; an overlay named "MainLoading" stays up with its bar held where it got to.
class loadingscreen1 : public dq::Component {
 public:
  static constexpr float kWaitTime = 10.0f;    ///< waitTime at every enable
  static constexpr float kStartCount = 10.0f;  ///< the countdown's first value
  static constexpr float kEndCount = 2.0f;     ///< it stops once at or below this
  static constexpr double kStepSeconds = 0.5;  ///< real seconds per countdown step
  static constexpr const char* kKeptName = "MainLoading";

  dq::Ref<dq::UiImage> loadingBar;  ///< filled at 2 / waitTime per second of game time

  float currCountdownValue = 0.0f;  ///< the countdown
  bool coolingDown = false;         ///< the bar is filling
  float waitTime = kWaitTime;

  void onEnable() override;  ///< restarts the countdown and empties the bar
  void update() override;    ///< fills the bar while coolingDown

  static void reflect(dq::ClassBuilder<loadingscreen1>& c);

 private:
  dq::Routine countdown();
};

}  // namespace game
