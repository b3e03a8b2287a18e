// The parking bar: filling at its speed in game time, freezing the vehicle when full, and what a
// done parking task does on each level.
#include "game/level/parking_bar.h"

#include <gtest/gtest.h>

#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

// Shared helpers for the bar tests. A bar reports completion through `once`, which stays set until
// the bar is hidden and shown again, so a test that wants a second fill must hide the bar before
// calling fillUp.
class ParkingBarTest : public LevelTest {
 protected:
  /// Shows the bar and runs frames until it has completed (at most `limit` frames).
  void fillUp(ParkingBar& bar, int limit = 200) {
    bar.gameObject().setActive(true);
    // A frame is 0.02 s, so at speed 2 the bar needs about 25 frames. The limit only keeps a bar
    // that never completes from looping forever.
    for (int i = 0; i < limit && !bar.once; ++i) frames(1);
    ASSERT_TRUE(bar.once);
  }
  // The picture's fill is the x scale of the inner object, separate from `fill`, so the picture
  // can be empty while the task stays done.
  static float innerScale(const ParkingBar& bar) { return bar.inner->transform().localScale().x; }
  static bool imagesOn(const ParkingBar& bar) {
    return bar.gameObject().getComponent<dq::UiImage>()->enabled() &&
           bar.inner->getComponent<dq::UiImage>()->enabled();
  }
  // The alpha is 1 before any fade has run and 0 after one has finished, so 1 means untouched
  // here.
  float fadeAlpha() const {
    return game->fadeScript->gameObject().getComponent<dq::CanvasGroup>()->alpha;
  }
};

TEST_F(ParkingBarTest, FillsInTwoSecondsAtHalfSpeedAndNotAtAllWhilePaused) {
  PT07GamePlay& g = begin(7);
  ParkingBar& bar = parkingBar(0.5f);
  bar.gameObject().setActive(true);
  EXPECT_EQ(innerScale(bar), 0.0f);
  // 50 frames of 0.02 s make 1 s, and 1 s at 0.5 per second gives 0.5.
  frames(50);
  EXPECT_NEAR(bar.fill, 0.5f, 1e-4f);
  EXPECT_NEAR(innerScale(bar), 0.5f, 1e-4f);
  world.setTimeScale(0.0f);
  frames(50);
  EXPECT_NEAR(bar.fill, 0.5f, 1e-4f);
  world.setTimeScale(1.0f);
  // With the first 50 this makes 99 running frames, or 0.99 of the bar: one frame short of full.
  // The paused frames add nothing.
  frames(49);
  EXPECT_FALSE(bar.once);
  EXPECT_FALSE(body(g.mainPlayer).isKinematic());
  // 2 s of game time fill it (the float sum may land just under 1, so allow the frame that
  // shows the overshoot and the one that settles it).
  frames(3);
  EXPECT_TRUE(bar.once);
  EXPECT_EQ(bar.fill, 1.0f);
  EXPECT_EQ(innerScale(bar), 1.0f);
  EXPECT_TRUE(body(g.mainPlayer).isKinematic()) << "the vehicle stops where it is";

  // Hidden and shown again, it starts from empty.
  bar.gameObject().setActive(false);
  bar.gameObject().setActive(true);
  EXPECT_EQ(bar.fill, 0.0f);
  EXPECT_FALSE(bar.once);
  EXPECT_EQ(innerScale(bar), 0.0f);
}

TEST_F(ParkingBarTest, OnLevels7And8AFullBarOnlyCountsTheTaskAndFreezes) {
  for (int level : {7, 8}) {
    SCOPED_TRACE(level);
    PT07GamePlay& g = begin(level);
    ParkingBar& bar = parkingBar(2.0f);
    fillUp(bar);
    EXPECT_EQ(g.taskCounter, 1);
    EXPECT_TRUE(body(g.mainPlayer).isKinematic());
    frames(400);
    EXPECT_EQ(innerScale(bar), 1.0f);
    EXPECT_TRUE(g.mainPlayer->activeSelf());
    EXPECT_TRUE(g.mCam->activeSelf());
    EXPECT_FALSE(Manager::Instance()->levelComplete);
    EXPECT_FALSE(g.levelCompletePanel->activeSelf());
    EXPECT_EQ(fadeAlpha(), 1.0f) << "no fade";
    // Each pass makes its own bar, so the old one is removed, and given a frame to go, before the
    // next level begins.
    world.destroy(bar.gameObject());
    frames(1);
  }
}

TEST_F(ParkingBarTest,
       Level1FadesAndHidesThePlayerAfterTheFirstTaskAndOnlyEmptiesTheBarAfterTheSecond) {
  PT07GamePlay& g = begin(1);
  ParkingBar& bar = parkingBar(2.0f);
  fillUp(bar);
  EXPECT_EQ(g.taskCounter, 1);
  frames(5);
  EXPECT_GT(fadeAlpha(), 0.0f);
  EXPECT_LT(fadeAlpha(), 1.0f) << "fading in";
  frames(48);  // 1.08 s after the task
  EXPECT_EQ(innerScale(bar), 1.0f);
  EXPECT_TRUE(g.mainPlayer->activeSelf());
  // This brings the count to 56 frames, or 1.12 s, just past the 1.1 s delay that the check before
  // it stayed under.
  frames(3);
  EXPECT_EQ(innerScale(bar), 0.0f);
  EXPECT_FALSE(g.mainPlayer->activeSelf());
  EXPECT_TRUE(bar.once) << "the bar fills again only after it was hidden and shown";
  frames(400);
  ASSERT_EQ(fadeAlpha(), 0.0f) << "the fade is over";

  // The second task: the bar picture empties at once, nothing is hidden, no fade.
  g.mainPlayer->setActive(true);
  // `once` is still true from the first task, so without hiding the bar fillUp would return at
  // once and no second task would be counted.
  bar.gameObject().setActive(false);
  fillUp(bar);
  EXPECT_EQ(g.taskCounter, 2);
  EXPECT_EQ(innerScale(bar), 0.0f);
  frames(100);
  EXPECT_TRUE(g.mainPlayer->activeSelf());
  EXPECT_EQ(fadeAlpha(), 0.0f);
  EXPECT_FALSE(Manager::Instance()->levelComplete);
}

TEST_F(ParkingBarTest, Level2ActsOnlyOnTheFirstTask) {
  PT07GamePlay& g = begin(2);
  ParkingBar& bar = parkingBar(2.0f);
  fillUp(bar);
  frames(60);
  EXPECT_FALSE(g.mainPlayer->activeSelf());
  EXPECT_EQ(innerScale(bar), 0.0f);
  g.mainPlayer->setActive(true);
  bar.gameObject().setActive(false);
  fillUp(bar);
  frames(100);
  EXPECT_EQ(g.taskCounter, 2);
  // Unlike level 1, the second task here leaves the picture full. The vehicle is still frozen,
  // since that happens on completion whatever the task number.
  EXPECT_EQ(innerScale(bar), 1.0f);
  EXPECT_TRUE(g.mainPlayer->activeSelf());
  EXPECT_TRUE(body(g.mainPlayer).isKinematic());
}

TEST_F(ParkingBarTest, OnLevels3To5ParkingWinsTheLevelWithTheShowcaseAndThePanel6SecondsLater) {
  for (int level : {3, 4, 5}) {
    SCOPED_TRACE(level);
    PT07GamePlay& g = begin(level);
    // The briefing keeps the controls and the minimap hidden. Starting the level shows them, so
    // the checks below see parking hide them again.
    g.StartLevel();
    prefs->setInt("Points", 0);
    ParkingBar& bar = parkingBar(2.0f);
    fillUp(bar);
    EXPECT_TRUE(Manager::Instance()->levelComplete);
    EXPECT_TRUE(body(g.mainPlayer).isKinematic());
    EXPECT_FALSE(g.mCam->activeSelf());
    EXPECT_TRUE(g.mainPlayer->find("RotateCam")->activeSelf());
    EXPECT_FALSE(g.bikeControlles->activeSelf());
    EXPECT_EQ(g.map->transform().localScale(), glm::vec3(0.0f));
    EXPECT_FALSE(imagesOn(bar));
    // 295 frames are 5.9 s, still before the panel; the 10 after them reach 6.1 s.
    frames(295);
    EXPECT_FALSE(g.levelCompletePanel->activeSelf());
    frames(10);
    EXPECT_TRUE(g.levelCompletePanel->activeSelf()) << "LevelComplete 6 s after parking";
    EXPECT_EQ(prefs->getInt("Points"), 200);
    EXPECT_EQ(g.taskCounter, 1);
    for (dq::GameObject* o : {&g.gameObject(), &bar.gameObject()}) world.destroy(*o);
    frames(1);
  }
}

TEST_F(ParkingBarTest, CheckForCompleteOnACompletedLevelLeavesTheBarAndSchedulesNothing) {
  PT07GamePlay& g = begin(3);
  prefs->setInt("Points", 0);
  ParkingBar& bar = parkingBar();
  bar.gameObject().setActive(true);
  Manager::Instance()->levelComplete = true;
  bar.CheckForComplete();
  EXPECT_TRUE(imagesOn(bar));
  EXPECT_TRUE(g.mCam->activeSelf());
  EXPECT_FALSE(g.mainPlayer->find("RotateCam")->activeSelf());
  // 8 s is well past the 6 s delay of a win. Points are the telltale: a scheduled LevelComplete
  // would have added 200.
  frames(400);
  EXPECT_EQ(prefs->getInt("Points"), 0);
}

}  // namespace
}  // namespace game::test
