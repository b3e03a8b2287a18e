/*
 * Keeps a more-apps icon on its object while enabled and refreshes the ad through a routine that
 * hides it, shows it again and then starts its own successor. Enabling shows the icon and starts
 * the routine; disabling undoes both.
 */
#include "game/ads/more_apps_ad_icon.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/services/ad_icon_service.h"

namespace game {

// The service may come up or go away at any time: it is fetched anew before every call.
void MoreAppsAdIcon::onEnable() {
  if (dq::AdIconService* ads = dq::AdIconService::liveIn(world())) ads->showMoreAppsIcon(gameObject(), sceneIndex);
  startRoutine(DelayForAdIcon());
  dq::Log::info("MoreAppsAdIcon on " + gameObject().path() + " enabled");
}

void MoreAppsAdIcon::onDisable() {
  if (dq::AdIconService* ads = dq::AdIconService::liveIn(world())) ads->hideMoreAppsIcon(gameObject(), sceneIndex);
  // Without this a waiting cycle could show the icon ad again after the component was disabled.
  stopAllRoutines();
  dq::Log::info("MoreAppsAdIcon on " + gameObject().path() + " disabled");
}

dq::Routine MoreAppsAdIcon::DelayForAdIcon() {
  co_await dq::WaitForSeconds(8.0);
  if (dq::AdIconService* ads = dq::AdIconService::liveIn(world())) ads->hideIconAd(gameObject());
  co_await dq::WaitForSeconds(0.5);
  if (dq::AdIconService* ads = dq::AdIconService::liveIn(world())) ads->showIconAd(gameObject());
  // Begins the next cycle as a new routine, so each coroutine ends after one round.
  startRoutine(DelayForAdIcon());
}

void MoreAppsAdIcon::reflect(dq::ClassBuilder<MoreAppsAdIcon>& c) {
  c.name("MoreAppsAdIcon").base<dq::Component>().field("sceneIndex", &MoreAppsAdIcon::sceneIndex);
}

}  // namespace game
