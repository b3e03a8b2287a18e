/*
 * Drives the rating and more-apps panels. In the rating panel, ActivateStars redraws the whole
 * choice on each click and offers either the submit button or the thanks text; OnSubmit opens the
 * game's store page and ends in OnReset, which restores the unrated look. The more-apps panel
 * closes through MoreApps or oncancel, and both bring back the promotion icon that the main menu
 * hid.
 */
#include "game/menus/main_menu_script.h"

#include "engine/platform/url_opener.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/custom_analytics.h"
#include "game/menus/main_menu.h"

namespace game {

namespace {

void event(dq::World& world, std::string_view name) { CustomAnalytics::logLevelStarted(world, name, ""); }

void showAll(const std::vector<dq::Ref<dq::GameObject>>& list, bool shown) {
  for (const auto& o : list) setShown(o, shown);
}

}  // namespace

void MainMenuScript::ActivateStars(int i) {
  setShown(submitButton, false);
  setShown(ThanksText, false);
  // Clearing first lets a lower rating follow a higher one without leaving extra stars lit.
  showAll(FilledStars, false);
  // The index starts at 0: i = 2 lights three stars and i = 3 lights four. The size test stops an
  // index beyond the list.
  for (int k = 0; k <= i && k < int(FilledStars.size()); ++k) setShown(FilledStars[size_t(k)], true);
  // Four stars or more lead to the submit button, three or fewer to the thanks text.
  if (i >= 3) setShown(submitButton, true);
  else setShown(ThanksText, true);
}

void MainMenuScript::OnSubmit() {
  setShown(promoIcon, true);
  dq::urlOpenerOf(world()).open(gameStorePage);
  event(world(), "RateUs_Submit");
  // OnReset logs its own event, so "OnCancel_Rate " follows "RateUs_Submit" on this path.
  OnReset();
}

void MainMenuScript::OnReset() {
  showAll(EmptyStars, true);
  showAll(FilledStars, false);
  setShown(submitButton, false);
  setShown(ThanksText, false);
  event(world(), "OnCancel_Rate ");
}

void MainMenuScript::MoreApps() {
  dq::urlOpenerOf(world()).open(makerStorePage);
  setShown(promoIcon, true);
  event(world(), "More ");
  setShown(MoreAppsPanel, false);
}

void MainMenuScript::oncancel() {
  setShown(MoreAppsPanel, false);
  setShown(promoIcon, true);
  event(world(), "On_cancel_More ");
}

void MainMenuScript::reflect(dq::ClassBuilder<MainMenuScript>& c) {
  c.name("MainMenuScript")
      .base<dq::Component>()
      .field("MoreAppsPanel", &MainMenuScript::MoreAppsPanel)
      .field("EmptyStars", &MainMenuScript::EmptyStars)
      .field("FilledStars", &MainMenuScript::FilledStars)
      .field("submitButton", &MainMenuScript::submitButton)
      .field("ThanksText", &MainMenuScript::ThanksText)
      .field("promoIcon", &MainMenuScript::promoIcon)
      .field("gameStorePage", &MainMenuScript::gameStorePage)
      .field("makerStorePage", &MainMenuScript::makerStorePage)
      .method("ActivateStars", &MainMenuScript::ActivateStars)
      .method("OnSubmit", &MainMenuScript::OnSubmit)
      .method("OnReset", &MainMenuScript::OnReset)
      .method("MoreApps", &MainMenuScript::MoreApps)
      .method("oncancel", &MainMenuScript::oncancel);
}

}  // namespace game
