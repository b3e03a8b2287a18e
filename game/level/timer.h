#pragma once
// The level countdown: minutes and seconds on a label, counting down in game time once the level
// has started, blinking red and white with an alarm in the last 10 seconds, time over at 0.

#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Text;
}

namespace game {

class Timer : public dq::Component {
 public:
  dq::Ref<dq::Text> timerText;  ///< where the remaining time is shown
  float time = 0.0f;            ///< remaining seconds; the level controller sets it at StartLevel
  bool once = false;            ///< the last-10-seconds warning has started
  std::string minutes;          ///< last minutes text
  std::string seconds;          ///< last seconds text

  void start() override;
  /// Shows the time as it was at the start of the frame, then counts it down by the game delta.
  void update() override;

  /// Text of `time` as shown: whole minutes (truncated) ":" seconds rounded, no zero padding
  /// (125.4 -> "2:5", 59.6 -> "0:60").
  static std::string format(float time);

  static void reflect(dq::ClassBuilder<Timer>& c);

 private:
  void Indicate();  ///< red; then White 0.5 s later unless the level is over
  void White();     ///< white; then Indicate 0.5 s later unless the level is over
  void blinkStep(bool red);
};

}  // namespace game
