/*
 * Enabling the overlay starts two things: a real-time routine that decides when it ends, and a bar
 * that update fills in game time while coolingDown is set. The routine clears that flag, then
 * hides the object unless it has the kept name.
 */
#include "game/menus/loadingscreen1.h"

#include "engine/scene/game_object.h"
#include "engine/ui/ui_image.h"

namespace game {

void loadingscreen1::onEnable() {
  // Replaces any value assigned to the field before update divides by it: 2 / 10 fills 0.2 per
  // second.
  waitTime = kWaitTime;
  startRoutine(countdown());
  coolingDown = true;
  if (dq::UiImage* bar = loadingBar.get()) bar->fillAmount = 0.0f;
}

void loadingscreen1::update() {
  if (!coolingDown) return;
  if (dq::UiImage* bar = loadingBar.get()) bar->fillAmount += 2.0f / waitTime * time().deltaTime;
}

dq::Routine loadingscreen1::countdown() {
  currCountdownValue = kStartCount;
  // From 10 down to 2 is eight steps of 0.5 s, hence 4 s.
  while (currCountdownValue > kEndCount) {
    co_await dq::WaitForSecondsRealtime(kStepSeconds);
    currCountdownValue -= 1.0f;
  }
  // Hiding ends this routine with the object, so the flag is cleared first.
  coolingDown = false;
  if (gameObject().name() != kKeptName) gameObject().setActive(false);
}

void loadingscreen1::reflect(dq::ClassBuilder<loadingscreen1>& c) {
  c.name("loadingscreen1")
      .base<dq::Component>()
      .field("loadingBar", &loadingscreen1::loadingBar)
      .field("currCountdownValue", &loadingscreen1::currCountdownValue)
      .field("coolingDown", &loadingscreen1::coolingDown)
      .field("waitTime", &loadingscreen1::waitTime);
}

}  // namespace game
