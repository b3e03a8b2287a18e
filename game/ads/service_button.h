#pragma once
// What MoreGames and RateUS share: a button click handed to one action of the ad icon service.

#include "engine/services/ad_icon_service.h"

namespace dq {
class Button;
}

namespace game {

/// Takes the button's World's service now; if it is live and there is a button, adds a click
/// listener that calls `action` on that service with the World's URL opener. Without a live
/// service the button gets nothing.
void listenWithService(dq::Button* button, void (dq::AdIconService::*action)(dq::UrlOpener&));

}  // namespace game
