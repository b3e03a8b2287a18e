// Level 1's two parking tasks end to end: the first hides the vehicle under the fade and the
// level carries on from the second spot's start; the second leaves the vehicle free to fight.
#include "game/level/next_task.h"

#include <gtest/gtest.h>

#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

// Plays the hand-over from a filled parking bar to the NextTask waiting for that task number.
// Filling the bar raises the controller's taskCounter, and after its delay the matching NextTask
// moves the vehicle, shows objects or switches to the flying bike. The tests step time in seconds
// and look just before and after each delay.
class NextTaskTest : public LevelTest {
 protected:
  NextTask& nextTask(int task, float delay, glm::vec3 at, bool move = true, bool changeMode = false) {
    dq::GameObject& o = world.createGameObject("Next" + std::to_string(task));
    o.transform().setPosition(at);
    auto* n = o.addComponent<NextTask>();
    n->task = task;
    n->delay = delay;
    n->moveVehicle = move;
    n->changeMode = changeMode;
    return *n;
  }
  // Adding 0.5 rounds to the nearest frame; a quotient a hair under a whole number would otherwise
  // lose one.
  void seconds(double s) { frames(int(s / dq::kit::test::kFrame + 0.5)); }
  // Switching the bar off and on starts it anew, even if it was already showing. The limit of 200
  // frames turns a bar that never fills into a failure, though the ASSERT leaves only this helper
  // and not the calling test.
  void fill(ParkingBar& bar) {
    bar.gameObject().setActive(false);
    bar.gameObject().setActive(true);
    for (int i = 0; i < 200 && !bar.once; ++i) frames(1);
    ASSERT_TRUE(bar.once);
  }
};

TEST_F(NextTaskTest, LevelOneGoesOnAfterEachParkingTask) {
  PT07GamePlay& g = begin(1);
  g.StartLevel();
  ParkingBar& bar = parkingBar(2.0f);
  dq::GameObject& secondSpot = world.createGameObject("SecondSpot");
  secondSpot.setActive(false);
  NextTask& afterFirst = nextTask(1, 1.4f, {50.0f, 0.5f, 60.0f});
  afterFirst.show.push_back(&secondSpot);
  NextTask& afterSecond = nextTask(2, 0.5f, {0.0f, 0.0f, 0.0f}, false);

  fill(bar);
  EXPECT_EQ(g.taskCounter, 1);
  // 1.2 s lies between the bar's 1.1 s step and the NextTask's 1.4 s delay, so the vehicle is
  // hidden and not yet brought back. Another 0.4 s makes 1.6 s, past the delay.
  seconds(1.2);  // the bar's own 1.1 s step hides the vehicle under the fade
  EXPECT_FALSE(g.mainPlayer->activeSelf());
  EXPECT_FALSE(afterFirst.done);
  seconds(0.4);
  EXPECT_TRUE(afterFirst.done);
  EXPECT_TRUE(g.mainPlayer->activeSelf());
  EXPECT_FALSE(body(g.mainPlayer).isKinematic());
  EXPECT_NEAR(glm::distance(g.mainPlayer->transform().position(), glm::vec3(50, 0.5f, 60)), 0.0f, 0.05f);
  EXPECT_TRUE(secondSpot.activeSelf());
  EXPECT_FALSE(afterSecond.done);

  // The second NextTask has moveVehicle off, so the vehicle has to stay where it parked.
  const glm::vec3 parkedAt = g.mainPlayer->transform().position();
  fill(bar);
  EXPECT_EQ(g.taskCounter, 2);
  EXPECT_TRUE(body(g.mainPlayer).isKinematic());
  seconds(0.6);
  EXPECT_TRUE(afterSecond.done);
  EXPECT_TRUE(g.mainPlayer->activeSelf());
  EXPECT_FALSE(body(g.mainPlayer).isKinematic()) << "free to drive on and fight";
  EXPECT_NEAR(glm::distance(g.mainPlayer->transform().position(), parkedAt), 0.0f, 0.05f);
}

TEST_F(NextTaskTest, AfterTheDockTheFlyingBikeTakesOverAboveThePad) {
  PT07GamePlay& g = begin(1);
  g.StartLevel();
  ParkingBar& bar = parkingBar(2.0f);
  nextTask(1, 1.4f, {}, false, true);
  const glm::vec3 pad = g.mainPlayer->transform().position();
  // Keeps hold of the quad, because mainPlayer refers to the flying bike after the switch.
  dq::GameObject* quad = g.mainPlayer.get();
  fill(bar);
  seconds(1.6);
  EXPECT_TRUE(Manager::Instance()->isFly);
  ASSERT_EQ(g.mainPlayer.get(), g.flyBike.get());
  EXPECT_TRUE(g.flyBike->activeSelf());
  EXPECT_FALSE(body(g.flyBike).isKinematic());
  EXPECT_NEAR(g.flyBike->transform().position().y, pad.y + 6.0f, 0.05f);
  EXPECT_FALSE(quad->activeSelf());
  EXPECT_FALSE(quad->getComponent<dq::Rigidbody>()->isKinematic())
      << "switching back to riding later finds the quad free to drive";
}

TEST_F(NextTaskTest, ALevelThatHasEndedStaysEnded) {
  PT07GamePlay& g = begin(2);
  g.StartLevel();
  NextTask& next = nextTask(1, 0.5f, {30.0f, 0.5f, 0.0f});
  // Sets the counter directly, without a bar. The task still counts as done after its 0.5 s, but
  // with the game over it must leave the vehicle in place.
  g.taskCounter = 1;
  Manager::Instance()->gameOver = true;
  const glm::vec3 before = g.mainPlayer->transform().position();
  seconds(1.0);
  EXPECT_TRUE(next.done);
  EXPECT_EQ(g.mainPlayer->transform().position(), before);
}

}  // namespace
}  // namespace game::test
