// Flight controller: throttle, turning, steering modes, and how the velocity reaches the body.
#include "toolkit/flight_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"

namespace dq::kit::test {
namespace {

// Checks how stick and throttle input become speed, attitude and motion. SpeedUp, SlowDown and
// TurnControl act at once, scaled by the length of the last frame, so a frame has to run before
// they are called. AxisControl stores the stick position, which later frames keep applying until
// it is changed. The resulting velocity goes to the Rigidbody if there is one; otherwise the
// transform is moved directly.
class FlightControllerTest : public KitTest {
 protected:
  // Starts 20 m up with gravity off and no ground, so what moves the bike is the controller alone.
  FlightController& flyer(bool withBody = true) {
    GameObject& o = world.createGameObject("FlyBike");
    o.transform().setPosition({0, 20, 0});
    if (withBody) {
      o.addComponent<BoxCollider>();
      auto* rb = o.addComponent<Rigidbody>();
      rb->setUseGravity(false);
    }
    return *o.addComponent<FlightController>();
  }
};

TEST_F(FlightControllerTest, ThrottleOfZeroOrMoreSpeedsUpToTheTopSpeedAndNegativeDoesNothing) {
  FlightController& f = flyer();
  f.speedMax = 10.0f;
  f.acceleration = 10.0f;
  frames(1);
  f.SpeedUp(1.0f);
  EXPECT_NEAR(f.speed, 0.2f, 1e-5f) << "full throttle: acceleration × frame time";
  f.SpeedUp(0.0f);
  // Half the rate is 10 × 0.5 × 0.02 = 0.1, added to the 0.2 from before.
  EXPECT_NEAR(f.speed, 0.3f, 1e-5f) << "zero still accelerates, at half the rate";
  f.SpeedUp(-1.0f);
  EXPECT_NEAR(f.speed, 0.3f, 1e-5f);
  // 200 calls at 0.2 would add 40, so ending at exactly 10 shows the cap.
  for (int i = 0; i < 200; ++i) f.SpeedUp(1.0f);
  EXPECT_EQ(f.speed, 10.0f);
}

TEST_F(FlightControllerTest, TurnControlYawsInProportionToTheFrameTime) {
  FlightController& f = flyer(false);
  f.yawRate = 90.0f;
  // One long step makes the frame time 0.5 s: 90 degrees a second give 45, whose sine is the
  // 0.7071 below.
  world.step(0.5);
  f.TurnControl(1.0f);
  EXPECT_NEAR(f.transform().forward().x, 0.7071f, 1e-3f) << "45 degrees to the right";
  f.TurnControl(-0.5f);
  EXPECT_NEAR(f.transform().forward().x, 0.3827f, 1e-3f) << "back by 22.5 degrees";
}

TEST_F(FlightControllerTest, DirectVelocityDrivesTheBodyAlongItsNose) {
  FlightController& f = flyer();
  f.speed = 12.0f;
  f.AxisControl({0.0f, 1.0f});  // nose up
  frames(20);
  auto* rb = f.gameObject().getComponent<Rigidbody>();
  EXPECT_GT(f.transform().forward().y, 0.3f);
  // Pitching only redirects the velocity; its length has to stay at the set speed.
  EXPECT_NEAR(glm::length(rb->velocity()), 12.0f, 0.05f);
  EXPECT_GT(f.transform().position().y, 20.0f) << "climbing";
  frames(60);
  // The forward vector's Y is the sine of the pitch, so the limit can be read from it directly.
  EXPECT_NEAR(f.transform().forward().y, std::sin(glm::radians(f.maxPitch)), 0.01f)
      << "held at maxPitch";
}

TEST_F(FlightControllerTest, RollBanksAndTurnsInNormalModeAndHoldsABankInSimpleMode) {
  FlightController& f = flyer(false);
  f.speed = 10.0f;
  f.AxisControl({1.0f, 0.0f});
  frames(15);
  EXPECT_LT(f.transform().right().y, -0.3f) << "right wing down";
  EXPECT_GT(f.transform().forward().x, 0.05f) << "the bank turns it right";
  f.AxisControl({0.0f, 0.0f});
  frames(200);
  EXPECT_NEAR(f.transform().right().y, 0.0f, 0.05f) << "levels out when the stick is let go";

  f.SimpleControl = true;
  f.AxisControl({-1.0f, 0.0f});
  frames(100);
  // A left bank raises the right wing, so right().y is positive and equals the sine of the bank
  // angle.
  EXPECT_NEAR(f.transform().right().y, std::sin(glm::radians(f.maxBank)), 0.02f)
      << "left bank held at maxBank";
}

TEST_F(FlightControllerTest, WithoutDirectVelocityAForcePullsTheBodyTowardItsSpeed) {
  FlightController& f = flyer();
  f.DirectVelocity = false;
  f.speed = 15.0f;
  auto* rb = f.gameObject().getComponent<Rigidbody>();
  // Gravity is needed for the lift check: after about 3 s of falling without lift, the vertical
  // speed would be far outside 0.2.
  rb->setUseGravity(true);
  frames(1);
  EXPECT_LT(rb->velocity().z, 5.0f) << "not set at once";
  frames(150);
  EXPECT_NEAR(rb->velocity().z, 15.0f, 0.2f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 0.2f) << "lift cancels gravity";
}

TEST_F(FlightControllerTest, TheBrakeSlowsTheBikeToAStopAndOutweighsTheThrottle) {
  FlightController& f = flyer();
  f.speed = 20.0f;
  f.brakeDeceleration = 30.0f;
  frames(1);
  f.SlowDown(1.0f);
  EXPECT_NEAR(f.speed, 19.4f, 1e-4f) << "full brake: brakeDeceleration × frame time";
  f.SlowDown(0.5f);
  EXPECT_NEAR(f.speed, 19.1f, 1e-4f);
  // Values that are not above zero must change nothing. NaN fails ordinary comparisons and, once
  // in the speed, would stay there.
  for (float bad : {-1.0f, 0.0f, std::nanf("")}) f.SlowDown(bad);
  EXPECT_NEAR(f.speed, 19.1f, 1e-4f) << "nothing to brake with";
  for (int i = 0; i < 100; ++i) {
    f.SpeedUp(1.0f);
    f.SlowDown(1.0f);
  }
  EXPECT_EQ(f.speed, 0.0f) << "a full brake beats a full throttle, and stops at 0";
}

TEST_F(FlightControllerTest, ADiveLevelsOffAtTheFloorHeightAndABikeBelowItRisesBack) {
  for (bool withBody : {true, false}) {
    SCOPED_TRACE(withBody ? "with a body" : "moving the transform");
    FlightController& f = flyer(withBody);
    f.floorHeight = 3.0f;
    // At 30 m/s a frame covers 0.6 m, which is where the 0.7 of slack around the floor height
    // comes from.
    f.speed = 30.0f;
    f.AxisControl({0.0f, -1.0f});  // full nose down, held
    float lowest = 100.0f;
    for (int i = 0; i < 300; ++i) {
      frames(1);
      lowest = std::min(lowest, f.transform().position().y);
    }
    EXPECT_GT(lowest, 3.0f - 0.7f) << "at most a frame's sink past the floor height";
    EXPECT_NEAR(f.transform().position().y, 3.0f, 0.7f) << "skimming along it";
    // 300 frames at this speed could cover 180 m, so 100 m over the ground rules out a bike that
    // stopped at the floor height.
    EXPECT_GT(glm::length(glm::vec2(f.transform().position().x, f.transform().position().z)),
              100.0f)
        << "still flying on";

    f.transform().setPosition({0.0f, -2.0f, 0.0f});  // pushed under it
    f.AxisControl({0.0f, 0.0f});
    frames(150);
    EXPECT_GT(f.transform().position().y, 2.5f) << "climbed back";
    // Hidden so that the flyer of the next pass, created at the same spot, has the world to
    // itself.
    f.gameObject().setActive(false);
  }
}

}  // namespace
}  // namespace dq::kit::test
