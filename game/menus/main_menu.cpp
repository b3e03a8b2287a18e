/*
 * Handles the home screen's buttons, most of which log an event and then change a scene or a
 * panel. The exit panel is the one flow with several stages: Exit activates it and grows it, No
 * shrinks it, and the end of that tween calls FalseExitPanel to deactivate it. The tweens return
 * by method name, so those names must stay registered in reflect.
 */
#include "game/menus/main_menu.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/custom_analytics.h"

namespace game {

namespace {

// The names are passed on exactly as written, including the trailing blank in "Play " and others,
// so trimming one would change the logged event.
void event(dq::World& world, std::string_view name) { CustomAnalytics::logLevelStarted(world, name, ""); }

}  // namespace

// Kept outside the unnamed namespace because the header declares it and MainMenuScript uses it
// too.
void setShown(const dq::Ref<dq::GameObject>& object, bool shown) {
  if (dq::GameObject* o = object.get()) o->setActive(shown);
}

void MainMenu::start() {
  world().setTimeScale(1.0f);
  dq::Audio::setPaused(false);
  setShown(promoIcon, true);
}

void MainMenu::Play() {
  event(world(), "Play ");
  world().loadScene("Player_Selection");
  setShown(promoIcon, false);
}

void MainMenu::Exit() {
  event(world(), "Exit ");
  dq::GameObject* panel = exitPanel.get();
  if (!panel) return;
  // Activated before the tween so that the growth is visible. OutBack overshoots full size a
  // little before settling on it.
  panel->setActive(true);
  world().tweens().scale(*panel, {1, 1, 1}, 1.0f).setEase(dq::Ease::OutBack).setOnComplete(&gameObject(), "ShowAd");
}

void MainMenu::ShowAd() {}

void MainMenu::Yes() {
  event(world(), "Exit_Yes");
  world().requestQuit();
}

void MainMenu::No() {
  event(world(), "Exit_No");
  dq::GameObject* panel = exitPanel.get();
  if (!panel) return;
  // The panel stays active while it shrinks; hiding it here would cut the animation off. InBack
  // swells slightly before it shrinks.
  world().tweens().scale(*panel, {0, 0, 0}, 1.0f).setEase(dq::Ease::InBack).setOnComplete(&gameObject(),
                                                                                          "FalseExitPanel");
}

void MainMenu::FalseExitPanel() { setShown(exitPanel, false); }

void MainMenu::RateUs() {
  event(world(), "Rate ");
  dq::Log::info("Checkxxxx");
  setShown(promoIcon, false);
}

void MainMenu::MoreApps() {
  // Only opens the confirmation; the store page is opened by MainMenuScript::MoreApps.
  setShown(moreappspanel, true);
  event(world(), "More ");
  setShown(promoIcon, false);
  dq::Log::info("Checkxxxx1");
}

void MainMenu::PrivacyButton() { setShown(promoIcon, false); }

void MainMenu::Garage() {
  setShown(promoIcon, false);
  world().loadScene("Garage");
}

void MainMenu::reflect(dq::ClassBuilder<MainMenu>& c) {
  c.name("MainMenu")
      .base<dq::Component>()
      .field("exitPanel", &MainMenu::exitPanel)
      .field("moreappspanel", &MainMenu::moreappspanel)
      .field("promoIcon", &MainMenu::promoIcon)
      .method("Play", &MainMenu::Play)
      .method("Exit", &MainMenu::Exit)
      .method("Yes", &MainMenu::Yes)
      .method("No", &MainMenu::No)
      .method("RateUs", &MainMenu::RateUs)
      .method("MoreApps", &MainMenu::MoreApps)
      .method("PrivacyButton", &MainMenu::PrivacyButton)
      .method("Garage", &MainMenu::Garage)
      .method("ShowAd", &MainMenu::ShowAd)
      .method("FalseExitPanel", &MainMenu::FalseExitPanel);
}

}  // namespace game
