// Water and finish zones met by the player's vehicle, with the end flags that refuse them.
#include "game/level/collision_script.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

// Drives the player's vehicle of a started level 4 into a water zone at z = 60 and a finish zone
// at z = -60, and watches the manager's flags, the panels and the log. The zones are 4 units wide,
// so z = 0 lies outside both and serves as the place to leave to between entries. CollisionScript
// is added after the level has begun, because mainPlayer is needed first. Points start at 0, so
// the stored total is what the level paid.
class CollisionScriptTest : public LevelTest {
 protected:
  CollisionScriptTest() {
    g = &begin(4);
    g->StartLevel();
    g->mainPlayer->addComponent<CollisionScript>();
    zone("Sea", "Water", {0, 0, 60});
    zone("Goal", "Finish", {0, 0, -60});
    prefs->setInt("Points", 0);
  }
  PT07GamePlay* g = nullptr;
};

TEST_F(CollisionScriptTest, WaterLosesTheLevelUnlessItIsOverOrPaused) {
  Manager* m = Manager::Instance();
  // Each flag is raised before the entry and lowered only after the vehicle has left, so no
  // contact happens with the flag down.
  for (bool* flag : {&m->levelComplete, &m->pause, &m->gameOver}) {
    *flag = true;
    moveTo(g->mainPlayer, {0, 0, 60});
    EXPECT_FALSE(g->gameOverPanel->activeSelf());
    moveTo(g->mainPlayer, {0, 0, 0});
    *flag = false;
  }
  dq::LogCapture log;
  moveTo(g->mainPlayer, {0, 0, 60});
  EXPECT_TRUE(m->gameOver);
  EXPECT_EQ(log.count("level  GP_Fail"), 1);
  EXPECT_TRUE(g->gameOverPanel->activeSelf());
}

TEST_F(CollisionScriptTest, TheFinishShowsTheShowcaseAndCompletesTheLevel6SecondsLaterOnce) {
  dq::LogCapture log;
  // One step instead of the usual two keeps the start of the 6 s wait close to the contact.
  moveTo(g->mainPlayer, {0, 0, -60}, 1);
  EXPECT_EQ(log.count("completed"), 1);
  Manager* m = Manager::Instance();
  EXPECT_TRUE(m->levelComplete);
  EXPECT_TRUE(g->mainPlayer->find("RotateCam")->activeSelf());
  EXPECT_FALSE(g->bikeControlles->activeSelf());
  EXPECT_FALSE(g->levelCompletePanel->activeSelf());
  // Leaving and reaching it again changes nothing: the level is already complete.
  moveTo(g->mainPlayer, {0, 0, 0});
  moveTo(g->mainPlayer, {0, 0, -60});
  // The two moves took 4 frames, so this reaches 298 after the contact step, and the next 5 reach
  // 303. The panel has to open in between, as 6 s are 300 frames of 0.02 s.
  frames(294);
  EXPECT_FALSE(g->levelCompletePanel->activeSelf());
  frames(5);
  EXPECT_TRUE(g->levelCompletePanel->activeSelf());
  EXPECT_EQ(log.count("completed"), 1);
  EXPECT_EQ(log.count("level  GP_Success"), 1);
  EXPECT_EQ(prefs->getInt("Points"), 200);
}

TEST_F(CollisionScriptTest, TheFinishAfterGameOverOrWhilePausedDoesNothing) {
  Manager* m = Manager::Instance();
  dq::LogCapture log;
  // Every flag gets its own entry and exit, so each has to refuse the finish by itself.
  for (bool* flag : {&m->gameOver, &m->pause}) {
    *flag = true;
    moveTo(g->mainPlayer, {0, 0, -60});
    moveTo(g->mainPlayer, {0, 0, 0});
    *flag = false;
  }
  EXPECT_EQ(log.count("completed"), 0);
  EXPECT_FALSE(m->levelComplete);
  EXPECT_FALSE(g->mainPlayer->find("RotateCam")->activeSelf());
}

}  // namespace
}  // namespace game::test
