// The promotion glue: the icon holder's refresh timing, the store buttons, the pop-up and the
// way back to the first scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/world.h"
#include "engine/services/ad_icon_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/mini_game_index.h"
#include "game/ads/more_apps_ad_icon.h"
#include "game/ads/more_games.h"
#include "game/ads/pop_up.h"
#include "game/ads/rate_us.h"

namespace game {
namespace {

// A World with a live service whose calls are written down with the game time they came at.
class AdGlueTest : public ::testing::Test {
 protected:
  // The recorder stands in for the real opener, so store links are noted and not opened. The
  // service's own log lines serve as the record of calls: the listener keeps those with its
  // prefix, cuts off the prefix's 15 characters and puts the game time in front, as in "8.00 hide
  // icon ad /Promo".
  AdGlueTest() : service(dq::AdIconConfig{"https://maker", "https://game", {{"icon"}}}, nullptr) {
    world.provide<dq::UrlOpener>(&recorder);
    world.provide(&service);
    listener = dq::Log::addListener([this](dq::LogLevel, std::string_view line) {
      if (line.rfind("AdIconService: ", 0) == 0) {
        char at[32];
        std::snprintf(at, sizeof at, "%.2f ", world.time().time);
        calls.push_back(at + std::string(line.substr(15)));
      }
    });
  }
  ~AdGlueTest() override {
    // The service goes before the World, whose quit sequence still disables the icon holders.
    world.withdraw(&service);
    // The listener writes to calls through this, so it has to go before the members do; a later
    // log line would otherwise reach a destroyed fixture.
    dq::Log::removeListener(listener);
  }
  // Takes an absolute game time, not a duration. The small tolerance keeps the rounding error of
  // many 0.02 steps from adding one step too many.
  void runUntil(double t) {
    while (world.time().time < t - 1e-6) world.step(0.02);
  }

  // Declared first and so destroyed last, after the service and the call list. That is why the
  // destructor has to detach both beforehand.
  dq::World world;
  dq::RecordingUrlOpener recorder;
  dq::AdIconService service;
  std::vector<std::string> calls;
  int listener = 0;
};

TEST_F(AdGlueTest, HolderShowsItsIconAndRefreshesItEvery8AndAHalfSeconds) {
  auto& holder = world.createGameObject("Promo");
  // Set before the first step, because the show call at 0.00 already passes it on: it is the 0 at
  // the end of that line.
  holder.addComponent<MoreAppsAdIcon>()->sceneIndex = 0;
  // One cycle is 8 seconds shown and half a second hidden: hide at 8 and 16.5, show at 8.5 and 17.
  // The next hide would come at 25, after the end of this run.
  runUntil(20.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"0.00 show more-apps icon /Promo 0", "8.00 hide icon ad /Promo",
                                             "8.50 show icon ad /Promo", "16.50 hide icon ad /Promo",
                                             "17.00 show icon ad /Promo"}));
}

TEST_F(AdGlueTest, HolderHiddenAt12SecondsHidesItsIconOnceAndCallsNoMore) {
  auto& holder = world.createGameObject("Promo");
  holder.addComponent<MoreAppsAdIcon>()->sceneIndex = 0;
  runUntil(12.0);
  holder.setActive(false);
  // Long enough to catch a timer that kept running, which would have hidden the icon again at
  // 16.50.
  runUntil(30.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"0.00 show more-apps icon /Promo 0", "8.00 hide icon ad /Promo",
                                             "8.50 show icon ad /Promo", "12.00 hide more-apps icon /Promo 0"}));
  // Shown again: a fresh cycle from then on.
  holder.setActive(true);
  // The new cycle starts at 30, so its hide falls at 38.00 and its next show at 38.50. Stopping
  // between them leaves the hide as the last call.
  runUntil(38.3);
  EXPECT_EQ(calls.back(), "38.00 hide icon ad /Promo");
}

TEST_F(AdGlueTest, WithoutALiveServiceNothingIsCalledAndTheTimerGoesOn) {
  service.ready = false;
  auto& holder = world.createGameObject("Promo");
  holder.addComponent<MoreAppsAdIcon>();
  // The show at 0 and the hide at 8 have both passed without a call by now, and the next show is
  // due at 8.5.
  runUntil(8.2);
  // The service comes up between the hide and the show: only the show reaches it.
  service.ready = true;
  runUntil(8.6);
  EXPECT_EQ(calls, (std::vector<std::string>{"8.50 show icon ad /Promo"}));
  // Now there is no service at all, rather than one that is not ready. Hiding the holder, showing
  // it and running more cycles must all pass without a call.
  world.withdraw(&service);
  holder.setActive(false);
  holder.setActive(true);
  runUntil(30.0);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AdGlueTest, StoreButtonsHandTheirClicksToTheServiceOnlyIfItWasLiveAtTheirFirstRun) {
  auto& more = world.createGameObject("More");
  auto* moreButton = more.addComponent<dq::Button>();
  more.addComponent<MoreGames>();
  auto& rate = world.createGameObject("Rate");
  auto* rateButton = rate.addComponent<dq::Button>();
  auto* rateUs = rate.addComponent<RateUS>();
  // The components attach their click listeners at their first run, so a step has to come before
  // the clicks.
  world.step(0.02);
  // The component has filled this in itself with the button on its own object.
  EXPECT_EQ(rateUs->RateUSButton.get(), rateButton);
  moreButton->click();
  rateButton->click();
  EXPECT_EQ(recorder.opened, (std::vector<std::string>{"https://maker", "https://game"}));

  service.ready = false;
  auto& late = world.createGameObject("Late");
  auto* lateButton = late.addComponent<dq::Button>();
  late.addComponent<RateUS>();
  world.step(0.02);
  service.ready = true;
  lateButton->click();
  EXPECT_EQ(recorder.opened.size(), 2u) << "no service at its first run: no listener";
  // A button without a Button component is skipped, not a crash.
  world.createGameObject("Bare").addComponent<MoreGames>();
  world.step(0.02);
}

TEST_F(AdGlueTest, PopUpShowsItsPanelWithTheSameTextEachTimeItIsEnabled) {
  auto& root = world.createGameObject("Popup");
  auto& panel = world.createGameObject("Panel", &root);
  auto* text = world.createGameObject("Text", &panel).addComponent<dq::Text>();
  panel.setActive(false);
  // Switched off before the pop-up is added, so that it is first enabled in the loop, when its
  // panel and text are already set.
  root.setActive(false);
  auto* popUp = root.addComponent<PopUp>();
  popUp->pop_up_panel = &panel;
  popUp->pop_up_text = text;
  popUp->text_to_show = "Our games";
  for (int i = 0; i < 2; ++i) {
    root.setActive(true);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(text->text, "Our games");
    // Spoils the text and hides the panel, so the second pass succeeds only if enabling sets both
    // again. No step is needed, as it happens within setActive.
    text->text = "changed";
    panel.setActive(false);
    root.setActive(false);
  }
}

TEST_F(AdGlueTest, MiniGameIndexLoadsTheFirstSceneOfTheList) {
  for (const char* name : {"First", "Second"})
    world.addScene(name, [](dq::World&, dq::Scene&, std::string&) { return true; });
  std::string error;
  // Starting in the second scene makes the result telling: ending in "First" takes a real change
  // of scene.
  ASSERT_TRUE(world.loadSceneNow("Second", error)) << error;
  world.createGameObject("Home").addComponent<MiniGameIndex>()->LoadScene();
  world.step(0.02);
  EXPECT_EQ(world.activeScene()->name(), "First");
}

}  // namespace
}  // namespace game
