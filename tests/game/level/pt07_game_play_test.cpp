// The level controller's end of a level: completion with its unlock and points, failure and its
// guards, and the hidden controls.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "tests/game/combat/combat_test_support.h"

namespace game::test {
namespace {

class PT07GamePlayTest : public CombatTest {
 protected:
  PT07GamePlay& withPanels(int currentLevel) {
    PT07GamePlay& g = level(currentLevel);
    g.gameOverPanel = &panel("GameOverPanel");
    dq::GameObject& done = panel("LevelCompletePanel");
    world.createGameObject("Complete", &done);
    world.createGameObject("Well", &done).setActive(false);
    g.levelCompletePanel = &done;
    g.map = &world.createGameObject("Map");
    g.controllesBt = &world.createGameObject("ControllesBt");
    g.bikeControlles = &world.createGameObject("BikeControlles");
    g.flyUI = &world.createGameObject("FlyUI");
    return g;
  }
  dq::GameObject& panel(const std::string& name) {
    dq::GameObject& p = world.createGameObject(name);
    p.transform().setLocalScale(glm::vec3(0.0f));
    p.setActive(false);
    return p;
  }
  ~PT07GamePlayTest() override { dq::Audio::reset(); }
};

TEST_F(PT07GamePlayTest, GameOverShowsThePanelWithItsTweenUnlessPausedOrComplete) {
  PT07GamePlay& g = withPanels(4);
  dq::LogCapture log;
  g.GameOver();
  EXPECT_EQ(log.count("level  GP_Fail"), 1);
  EXPECT_EQ(log.count("Analytics: level_startedGP_Fail_4"), 1);
  EXPECT_TRUE(Manager::Instance()->gameOver);
  EXPECT_EQ(g.map->transform().localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(g.bikeControlles->activeSelf());
  EXPECT_FALSE(g.flyUI->activeSelf());
  EXPECT_TRUE(g.gameOverPanel->activeSelf());
  frames(100);  // 2 s of delay
  EXPECT_LT(g.gameOverPanel->transform().localScale().x, 0.01f);
  EXPECT_FALSE(dq::Audio::isPaused());
  frames(51);
  EXPECT_EQ(g.gameOverPanel->transform().localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(dq::Audio::isPaused()) << "FailAndCompleteAd when the tween ends";

  for (bool paused : {true, false}) {
    Manager::Instance()->pause = paused;
    Manager::Instance()->levelComplete = !paused;
    log.clear();
    g.GameOver();
    EXPECT_EQ(log.count("level  GP_Fail"), 0);
  }
}

TEST_F(PT07GamePlayTest, CompletionUnlocksTheNextLevelOnlyFromTheHighestAndAlwaysAdds200) {
  struct Case {
    int level, lockBefore, lockAfter;
  };
  for (const Case& c : {Case{4, 4, 5}, Case{4, 6, 6}, Case{10, 10, 10}}) {
    SCOPED_TRACE(c.level);
    PT07GamePlay& g = withPanels(c.level);
    Manager::Instance()->gameOver = false;
    prefs->setInt("LevelLock", c.lockBefore);
    prefs->setInt("Points", 0);
    Manager::Instance()->totalEnemy = 1;
    Manager::Instance()->enemyKilled = 1;
    g.CheckForLevelComplete();
    EXPECT_TRUE(Manager::Instance()->levelComplete);
    EXPECT_EQ(prefs->getInt("LevelLock"), c.lockAfter);
    EXPECT_EQ(prefs->getInt("Points"), 200);
    EXPECT_TRUE(g.levelCompletePanel->activeSelf());
    EXPECT_EQ(g.levelCompletePanel->find("Well")->activeSelf(), c.level == 10);
    EXPECT_EQ(g.levelCompletePanel->find("Complete")->activeSelf(), c.level != 10);
    Manager::Instance()->levelComplete = false;
  }
}

TEST_F(PT07GamePlayTest, CompletionRefusedAfterGameOverStillAddsItsPoints) {
  PT07GamePlay& g = withPanels(2);
  prefs->setInt("Points", 50);
  Manager::Instance()->gameOver = true;
  dq::LogCapture log;
  g.LevelComplete();
  EXPECT_EQ(prefs->getInt("Points"), 250);
  EXPECT_EQ(log.count("level  GP_Success"), 0);
  EXPECT_FALSE(g.levelCompletePanel->activeSelf());
  Manager::Instance()->totalEnemy = 3;
  Manager::Instance()->enemyKilled = 2;
  g.CheckForLevelComplete();
  EXPECT_FALSE(Manager::Instance()->levelComplete) << "2 of 3";
}

}  // namespace
}  // namespace game::test
