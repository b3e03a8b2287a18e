// The level selection's controller and its loading pieces beyond what the level selection
// scenario plays: a second choice while one is loading, a level button's scale, the loading
// caption's cycle of dots, and the self-hiding overlay under a time scale of 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/analytics_service.h"
#include "engine/ui/ui_image.h"
#include "game/menus/level_controller.h"
#include "game/menus/loading_dots.h"
#include "game/menus/loadingscreen1.h"
#include "tests/game/combat/combat_test_support.h"

namespace game::test {
namespace {

using dq::kit::test::kFrame;

class LevelSelectionTest : public CombatTest {
 protected:
  // A World without the host's analytics records the events in memory.
  dq::AnalyticsService& analytics() { return world.services().obtain<dq::AnalyticsService>(); }
  LevelSelectionTest() {
    for (const char* name : {"LevelSelection", "GamePlay"})
      world.addScene(name, [](dq::World&, dq::Scene&, std::string&) { return true; });
    std::string error;
    EXPECT_TRUE(world.loadSceneNow("LevelSelection", error)) << error;
  }

  LevelController& screen(int levelLock) {
    prefs->setInt("LevelLock", levelLock);
    dq::GameObject& o = world.createGameObject("Levels");
    auto* c = o.addComponent<LevelController>();
    for (int n = 1; n <= 10; ++n) {
      dq::GameObject& b = world.createGameObject("Level" + std::to_string(n));
      c->levelBtns.push_back(&b);
      c->locks.push_back(&world.createGameObject("Lock", &b));
    }
    c->loading = &world.createGameObject("Loading");
    c->loading->setActive(false);
    c->inner = world.createGameObject("Fill").addComponent<dq::UiImage>();
    c->pos = {{0, 0}, {-2600, 0}};
    frames(1);
    return *c;
  }
  std::string scene() const { return world.activeScene() ? world.activeScene()->name() : ""; }
};

TEST_F(LevelSelectionTest, ASecondChoiceWhileLoadingIsIgnoredEvenForAnotherOpenLevel) {
  LevelController& s = screen(5);
  s.levelBtns[2]->transform().setLocalScale({1.2f, 1.2f, 1.2f});  // pressed look of a button effect
  s.OnClick(3);
  EXPECT_EQ(s.levelBtns[2]->transform().localScale(), glm::vec3(1.0f));
  s.OnClick(2);
  s.OnClick(5);
  EXPECT_EQ(prefs->getInt("CurrentLevel"), 3);
  EXPECT_EQ(analytics().events().size(), 1u);
  // One load, begun 5.7 s after the first choice; the background load takes a few frames.
  frames(int(LevelController::kLoadDelay / kFrame) - 1);
  EXPECT_NE(scene(), "GamePlay");
  frames(10);
  EXPECT_EQ(scene(), "GamePlay");
}

TEST_F(LevelSelectionTest, TheLockOfEveryOpenLevelGoesAndTheOthersStay) {
  for (int lock : {1, 4, 10}) {
    SCOPED_TRACE(lock);
    LevelController& s = screen(lock);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.locks[size_t(i)]->activeSelf(), i >= lock) << i;
    world.destroy(s.gameObject());
  }
}

TEST_F(LevelSelectionTest, TheCaptionShowsOneTwoThreeDotsInTurnAndNeverHidesTheFirst) {
  dq::GameObject& caption = world.createGameObject("Caption");
  std::vector<dq::GameObject*> dots;
  for (int i = 0; i < 3; ++i) {
    dots.push_back(&world.createGameObject("Dot" + std::to_string(i + 1), &caption));
    dots.back()->setActive(i == 0);
  }
  caption.addComponent<LoadingDots>();
  auto shown = [&] {
    int n = 0;
    for (auto* d : dots) n += d->activeSelf() ? 1 : 0;
    return n;
  };
  frames(1);
  std::vector<int> seen{shown()};
  for (int step = 0; step < 6; ++step) {
    frames(int(LoadingDots::kStepSeconds / kFrame));
    seen.push_back(shown());
    EXPECT_TRUE(dots[0]->activeSelf());
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2, 3, 1, 2}));
}

TEST_F(LevelSelectionTest, TheOverlayHidesAfterFourRealSecondsEvenPausedUnlessItIsTheMainOne) {
  for (const char* name : {"Overlay", "MainLoading"}) {
    SCOPED_TRACE(name);
    dq::GameObject& o = world.createGameObject(name);
    o.setActive(false);
    auto* overlay = o.addComponent<loadingscreen1>();
    overlay->loadingBar = world.createGameObject("Bar").addComponent<dq::UiImage>();
    overlay->loadingBar->fillAmount = 0.6f;
    o.setActive(true);
    EXPECT_EQ(overlay->loadingBar->fillAmount, 0.0f);
    frames(100);  // 2 s
    EXPECT_NEAR(overlay->loadingBar->fillAmount, 0.4f, 0.01f);
    world.setTimeScale(0.0f);  // the bar holds, the countdown does not
    frames(101);
    EXPECT_NEAR(overlay->loadingBar->fillAmount, 0.4f, 0.01f);
    EXPECT_FALSE(overlay->coolingDown);
    EXPECT_EQ(o.activeSelf(), std::string(name) == loadingscreen1::kKeptName);
    world.setTimeScale(1.0f);
    frames(10);
    EXPECT_NEAR(overlay->loadingBar->fillAmount, 0.4f, 0.01f);
  }
}

}  // namespace
}  // namespace game::test
