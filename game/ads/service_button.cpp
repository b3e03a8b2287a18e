#include "game/ads/service_button.h"

#include "engine/ui/button.h"

namespace game {

void listenWithService(dq::Button* button, void (dq::AdIconService::*action)()) {
  dq::AdIconService* ads = dq::AdIconService::instance();
  if (!ads || !button) return;
  button->addListener([ads, action] {
    // The service the button was given at its first run; gone since then means nothing to call.
    if (dq::AdIconService::installed() == ads) (ads->*action)();
  });
}

}  // namespace game
