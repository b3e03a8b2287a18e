/*
 * Looks up the button on its own object at start and ties its clicks to the ad icon service's
 * more-apps action.
 */
#include "game/ads/more_games.h"

#include "engine/scene/game_object.h"
#include "engine/services/ad_icon_service.h"
#include "engine/ui/button.h"
#include "game/ads/service_button.h"

namespace game {

void MoreGames::start() {
  MoreAppsButton = gameObject().getComponent<dq::Button>();
  listenWithService(MoreAppsButton.get(), &dq::AdIconService::moreAppsAction);
}

void MoreGames::reflect(dq::ClassBuilder<MoreGames>& c) {
  c.name("MoreGames").base<dq::Component>().field("MoreAppsButton", &MoreGames::MoreAppsButton);
}

}  // namespace game
