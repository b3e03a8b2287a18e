#include "game/ads/service_button.h"

#include "engine/platform/url_opener.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"

namespace game {

void listenWithService(dq::Button* button, void (dq::AdIconService::*action)(dq::UrlOpener&)) {
  if (!button) return;
  dq::World* world = &button->world();
  dq::AdIconService* ads = dq::AdIconService::liveIn(*world);
  if (!ads) return;
  button->addListener([world, ads, action] {
    // The service the button was given at its first run; gone since then means nothing to call.
    if (world->service<dq::AdIconService>() == ads) (ads->*action)(dq::urlOpenerOf(*world));
  });
}

}  // namespace game
