// The home screen's two controllers: what each button does to the panels, the promotion icon,
// time, sound, the analytics events and the store pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/world.h"
#include "engine/services/analytics_service.h"
#include "game/menus/main_menu.h"
#include "game/menus/main_menu_script.h"

namespace game {
namespace {

// Both controllers sit on one object and share the more-apps panel and the promotion icon, so a
// test can open the panel through one and close it through the other. The recorder keeps the
// addresses that would be opened, in order.
class MainMenuTest : public ::testing::Test {
 protected:
  // A World without the host's analytics records the events in memory.
  dq::AnalyticsService& analytics() { return world.services().obtain<dq::AnalyticsService>(); }
  MainMenuTest() {
    world.provide<dq::UrlOpener>(&recorder);
    auto& o = world.createGameObject("Menu");
    menu = o.addComponent<MainMenu>();
    script = o.addComponent<MainMenuScript>();
    exitPanel = &world.createGameObject("Exit");
    morePanel = &world.createGameObject("More");
    promo = &world.createGameObject("Promo");
    submit = &world.createGameObject("Submit");
    thanks = &world.createGameObject("Thanks");
    // Everything starts hidden, so whatever a test later finds shown was shown by the call under
    // test.
    for (auto* p : {exitPanel, morePanel, promo, submit, thanks}) p->setActive(false);
    // The panel starts at scale 0, so reaching full size proves that Exit() made it grow.
    exitPanel->transform().setLocalScale({0, 0, 0});
    menu->exitPanel = exitPanel;
    menu->moreappspanel = morePanel;
    menu->promoIcon = promo;
    script->MoreAppsPanel = morePanel;
    script->promoIcon = promo;
    script->submitButton = submit;
    script->ThanksText = thanks;
    script->gameStorePage = "https://game";
    script->makerStorePage = "https://maker";
    // The filled stars are also kept in the fixture's own list, which lets filledCount() count
    // them without going through the controller.
    for (int i = 0; i < 5; ++i) {
      script->EmptyStars.push_back(&world.createGameObject("Empty" + std::to_string(i)));
      filled.push_back(&world.createGameObject("Filled" + std::to_string(i)));
      filled.back()->setActive(false);
      script->FilledStars.push_back(filled.back());
    }
  }

  // Returns only the event names, in the order they were sent. The tests compare the whole list,
  // so an extra, missing or swapped event fails too.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& e : analytics().events()) out.push_back(e.name);
    return out;
  }
  int filledCount() const {
    int n = 0;
    for (auto* f : filled) n += f->activeSelf() ? 1 : 0;
    return n;
  }

  dq::World world;
  dq::RecordingUrlOpener recorder;
  MainMenu* menu = nullptr;
  MainMenuScript* script = nullptr;
  dq::GameObject *exitPanel = nullptr, *morePanel = nullptr, *promo = nullptr, *submit = nullptr,
                 *thanks = nullptr;
  std::vector<dq::GameObject*> filled;
};

// Time scale 0 and paused audio are what a level left while paused hands over. They are set before
// the first step, because the release happens when the menu first runs.
TEST_F(MainMenuTest, StartingReleasesAPausedLevelsTimeAndSoundAndShowsTheIcon) {
  world.setTimeScale(0.0f);
  dq::Audio::setPaused(true);
  world.step(0.02);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FALSE(dq::Audio::isPaused());
  EXPECT_TRUE(promo->activeSelf());
}

TEST_F(MainMenuTest, ExitGrowsThePanelInAndNoShrinksItAwayBeforeHidingIt) {
  world.step(0.02);
  menu->Exit();
  EXPECT_TRUE(exitPanel->activeSelf());
  // 51 steps of 0.02 s are 1.02 s, just past the one second the growth takes.
  for (int i = 0; i < 51; ++i) world.step(0.02);
  EXPECT_EQ(exitPanel->transform().localScale(), glm::vec3(1));
  menu->No();
  // 49 steps are 0.98 s, so the panel is still shrinking and must stay active. The two steps after
  // that pass the full second, and only then is it hidden.
  for (int i = 0; i < 49; ++i) world.step(0.02);
  EXPECT_TRUE(exitPanel->activeSelf()) << "hidden only when the shrink has ended";
  for (int i = 0; i < 2; ++i) world.step(0.02);
  EXPECT_FALSE(exitPanel->activeSelf());
  // The names are compared to the letter, including the space before the last underscore in the
  // first one.
  EXPECT_EQ(events(), (std::vector<std::string>{"level_started_Exit _", "level_started_Exit_No_"}));
  EXPECT_FALSE(world.quitRequested());
  menu->Yes();
  EXPECT_TRUE(world.quitRequested());
  EXPECT_EQ(events().back(), "level_started_Exit_Yes_");
}

TEST_F(MainMenuTest, StarsFillUpToTheTappedOneAndOnlyFourOrMoreOfferTheStore) {
  struct Case {
    int star;
    int filled;
    bool submitShown;
  };
  // Stars are numbered from 0, so tapping star 3 fills four and is the first to offer the store.
  // -1 fills none, and 9 is past the end and fills all five. Since one set of stars serves all the
  // cases, going from 0 to 2 and back through other values also depends on each call setting every
  // star anew.
  for (const Case c : {Case{-1, 0, false}, Case{0, 1, false}, Case{2, 3, false}, Case{3, 4, true},
                       Case{4, 5, true}, Case{9, 5, true}}) {
    script->ActivateStars(c.star);
    EXPECT_EQ(filledCount(), c.filled) << "star " << c.star;
    EXPECT_EQ(submit->activeSelf(), c.submitShown) << "star " << c.star;
    // The thanks text is the opposite of the submit button, even when no star is filled.
    EXPECT_EQ(thanks->activeSelf(), !c.submitShown) << "star " << c.star;
  }
  script->ActivateStars(3);
  promo->setActive(false);
  // Submitting opens the game's page and then also does the work of cancelling: the stars empty,
  // the button and the text hide, the icon returns, and a second event follows the first.
  script->OnSubmit();
  EXPECT_EQ(recorder.opened, std::vector<std::string>{"https://game"});
  EXPECT_EQ(filledCount(), 0);
  EXPECT_FALSE(submit->activeSelf());
  EXPECT_FALSE(thanks->activeSelf());
  EXPECT_TRUE(promo->activeSelf());
  EXPECT_EQ(events(), (std::vector<std::string>{"level_started_RateUs_Submit_", "level_started_OnCancel_Rate _"}));
}

TEST_F(MainMenuTest, TheIconGoesWithEachWayOutAndComesBackWithTheMoreAppsPanel) {
  world.step(0.02);
  menu->MoreApps();
  EXPECT_TRUE(morePanel->activeSelf());
  EXPECT_FALSE(promo->activeSelf());
  // The menu's MoreApps() opens the panel; the script's method of the same name opens the maker's
  // page and closes the panel again.
  script->MoreApps();
  EXPECT_FALSE(morePanel->activeSelf());
  EXPECT_TRUE(promo->activeSelf());
  EXPECT_EQ(recorder.opened, std::vector<std::string>{"https://maker"});
  menu->MoreApps();
  script->oncancel();
  EXPECT_TRUE(promo->activeSelf());
  menu->RateUs();
  EXPECT_FALSE(promo->activeSelf());
  // RateUs() left the icon hidden, so it is shown again by hand to make the next hiding visible.
  promo->setActive(true);
  menu->PrivacyButton();
  EXPECT_FALSE(promo->activeSelf());
  // The first three entries come from the menu, the script and the menu again. PrivacyButton()
  // adds none.
  EXPECT_EQ(events(), (std::vector<std::string>{"level_started_More _", "level_started_More _", "level_started_More _",
                                                "level_started_On_cancel_More _", "level_started_Rate _"}));
  // Missing references skip their step.
  menu->exitPanel = nullptr;
  menu->promoIcon = nullptr;
  // These calls have no checks after them: the test passes if they get through without the two
  // references.
  menu->Exit();
  menu->No();
  menu->Play();
}

}  // namespace
}  // namespace game
