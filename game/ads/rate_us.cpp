/*
 * The first run looks up the button on the same object and hands it to the shared helper, which
 * accepts a missing button.
 */
#include "game/ads/rate_us.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/ads/service_button.h"

namespace game {

void RateUS::start() {
  RateUSButton = gameObject().getComponent<dq::Button>();
  listenWithService(RateUSButton.get(), &dq::AdIconService::rateAction);
}

void RateUS::reflect(dq::ClassBuilder<RateUS>& c) {
  c.name("RateUS").base<dq::Component>().field("RateUSButton", &RateUS::RateUSButton);
}

}  // namespace game
