// The chase camera, the moving platform and the traffic spawner.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/input/controls.h"
#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/chase_camera.h"
#include "toolkit/path_mover.h"
#include "toolkit/traffic_spawner.h"

namespace dq::kit::test {
namespace {

// Steps a small world frame by frame and checks where a chase camera, a moving platform and a
// traffic spawner leave their objects. Helpers place the vehicles, cars or rig, a test sets the
// component's fields, frames(n) runs the world, and the transforms are compared with positions
// worked out by hand. A frame lasts 0.02 s, so 50 frames are one second. Tests change the scene
// between calls to frames, so the order of setup, step and check matters.
class ChaseCameraTest : public KitTest {
 protected:
  ChaseCameraTest() { world.addTag("Player"); }
  // Yaw is in degrees: 0 heads +Z and 90 heads +X, which decides on which side "behind" lies in
  // the expected positions.
  GameObject& vehicle(const std::string& name, glm::vec3 at, float yaw = 0.0f) {
    GameObject& o = world.createGameObject(name);
    o.setTag("Player");
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0.0f, yaw, 0.0f});
    return o;
  }
  // These numbers fix the positions expected below: 6 behind, 2 up, looking at a point 1 above the
  // target. A target at the origin heading +Z therefore puts the rig at (0, 2, -6). The caller
  // still has to set a target or a tag.
  ChaseCamera& rig() {
    auto* cam = world.createGameObject("Rig").addComponent<ChaseCamera>();
    cam->distance = 6.0f;
    cam->height = 2.0f;
    cam->lookHeight = 1.0f;
    cam->smoothTime = 0.5f;
    cam->snapDistance = 10.0f;
    return *cam;
  }
  static glm::vec3 at(const ChaseCamera& c) { return c.transform().position(); }
};

TEST_F(ChaseCameraTest, SnapsBehindKeepsUpWithSpeedAndSwingsRoundAfterATurn) {
  GameObject& bike = vehicle("Bike", {10, 0, 0}, 90.0f);  // heading +X
  ChaseCamera& cam = rig();
  cam.target = &bike;
  frames(1);
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(4, 2, 0)), 0.0f, 1e-3f) << "snapped on frame one";

  for (int i = 1; i <= 20; ++i) {  // 25 m/s straight on: the rig stays exactly behind
    bike.transform().setPosition({10.0f + 0.5f * float(i), 0, 0});
    frames(1);
  }
  // Twenty steps of 0.5 m put the bike at x = 20, and 20 - 6 = 14. A rig that smoothed its
  // position would trail behind and miss this tolerance.
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(14, 2, 0)), 0.0f, 1e-3f);

  bike.transform().setEulerAngles({0, 0, 0});  // a sharp turn to +Z
  frames(1);
  const glm::vec3 p = at(cam);
  // The new place is (20, 2, -6) and the old one (14, 2, 0). With a smoothTime of 0.5 s a single
  // frame covers only a small part of the swing, so neither coordinate may have arrived yet.
  EXPECT_LT(p.x, 20.0f) << "still mostly where it was behind the old heading";
  EXPECT_GT(p.z, -6.0f);
  // The aim point is lookHeight above the bike, (20, 1, 0). A dot product of 0.9999 allows less
  // than one degree of error, so the aim may not lag even though the position does.
  const glm::vec3 toTarget = glm::normalize(glm::vec3(20, 1, 0) - p);
  EXPECT_GT(glm::dot(cam.transform().forward(), toTarget), 0.9999f) << "but looking at the target";
  frames(250);  // ten time constants
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(20, 2, -6)), 0.0f, 1e-2f) << "settled behind it";

  // The jump of 80 m is well over the snapDistance of 10, so the rig lands at 80 - 6 = 74 in one
  // frame instead of easing there.
  bike.transform().setPosition({20, 0, 80});  // a respawn: the rig snaps
  frames(1);
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(20, 2, 74)), 0.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, WithoutAShownTargetItChasesTheFirstActiveTaggedObject) {
  GameObject& ride = vehicle("Ride", {0, 0, 0});
  GameObject& fly = vehicle("Fly", {0, 8, 40});
  fly.setActive(false);
  ChaseCamera& cam = rig();
  cam.targetTag = "Player";
  frames(1);
  EXPECT_EQ(cam.chased(), &ride);
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(0, 2, -6)), 0.0f, 1e-3f);

  // The change of vehicle is also a jump beyond snapDistance, so one frame is enough: 8 + 2 = 10
  // up and 40 - 6 = 34 along Z.
  ride.setActive(false);  // the mode switch: the other vehicle takes over 40 m away
  fly.setActive(true);
  frames(1);
  EXPECT_EQ(cam.chased(), &fly);
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(0, 10, 34)), 0.0f, 1e-3f);

  cam.target = &ride;  // a set target that is hidden falls back to the tag search too
  frames(1);
  EXPECT_EQ(cam.chased(), &fly);

  fly.setActive(false);
  const glm::vec3 before = at(cam);
  frames(3);
  EXPECT_EQ(cam.chased(), nullptr);
  // Compared exactly, without a tolerance: with no target the rig must not drift at all.
  EXPECT_EQ(at(cam), before) << "nothing to chase: it stays where it is";
}

TEST_F(ChaseCameraTest, HoldsItsSwingWhilePausedAndSnapsAgainWhenReEnabled) {
  GameObject& bike = vehicle("Bike", {0, 0, 0});
  ChaseCamera& cam = rig();
  cam.target = &bike;
  frames(1);
  // The turn is made while time stands still, so a rig that swung by frame count instead of
  // elapsed time would move here.
  world.setTimeScale(0.0f);
  bike.transform().setEulerAngles({0, 90, 0});
  const glm::vec3 before = at(cam);
  frames(5);
  EXPECT_EQ(at(cam), before);
  world.setTimeScale(1.0f);

  cam.gameObject().setActive(false);  // hidden during the turn, shown again: no swing, a snap
  cam.gameObject().setActive(true);
  frames(1);
  // The old and new places are about 8.5 m apart, less than the snapDistance of 10, and smoothing
  // would cover only a fraction of that in one frame. Arriving at once therefore comes from the
  // re-enabling, not from the distance.
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(-6, 2, 0)), 0.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, KeepsItsLastHeadingWhenTheTargetPointsStraightUp) {
  GameObject& bike = vehicle("Bike", {0, 0, 0}, 90.0f);
  ChaseCamera& cam = rig();
  cam.target = &bike;
  // Without smoothing the rig takes its place within the frame, so a wrong heading would show at
  // once. The level frame has to come first, because it supplies the heading to keep.
  cam.smoothTime = 0.0f;  // rigid
  frames(1);
  // Pointing straight up, the forward vector has no horizontal part to take a heading from. The
  // rig must go on using +X, which keeps it at x = -6.
  bike.transform().setEulerAngles({-90.0f, 90.0f, 0.0f});  // nose up
  frames(1);
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(-6, 2, 0)), 0.0f, 1e-3f);
}

TEST_F(ChaseCameraTest, ComesInFrontOfAWallThatWouldHideTheTargetAndEasesBackWhenItClears) {
  // The bike heads +Z with a collider of its own; the rig wants to be at (0, 2, -6).
  GameObject& bike = vehicle("Bike", {0, 0, 0});
  bike.addComponent<BoxCollider>()->setSize({1.2f, 1.0f, 2.0f});
  bike.addComponent<Rigidbody>()->setUseGravity(false);
  GameObject& bumper = world.createGameObject("Bumper", &bike);  // a part of the vehicle behind it
  bumper.transform().setLocalPosition({0, 0.5f, -2.5f});
  bumper.addComponent<BoxCollider>()->setSize({1, 1, 1});
  // Solid things that stay put or are driven pull the rig in; triggers and freely moving bodies do
  // not.
  struct Case {
    const char* what;
    bool isTrigger, moving, pullsIn;
  };
  for (Case c : {Case{"a rock wall", false, false, true}, Case{"a kinematic lift", false, false, true},
                 Case{"a trigger", true, false, false}, Case{"a car driving past", false, true, false}}) {
    SCOPED_TRACE(c.what);
    GameObject& wall = world.createGameObject(c.what);
    // The line from the aim point (0, 1, 0) to the wanted place (0, 2, -6) passes z = -4 at a
    // height of about 1.7. The wall reaches from -2 to 4, so it blocks the view.
    wall.transform().setPosition({0, 1, -4});  // front face at z = -3.75
    auto* box = wall.addComponent<BoxCollider>();
    box->setSize({8, 6, 0.5f});
    box->setTrigger(c.isTrigger);
    // The lift needs a body although its moving flag is false, so it is picked out by name and
    // made kinematic. The rock wall and the trigger stay without a body.
    if (c.moving || std::string(c.what) == "a kinematic lift") {
      auto* rb = wall.addComponent<Rigidbody>();
      rb->setUseGravity(false);
      rb->setKinematic(!c.moving);
    }
    // A new rig for each case starts with a snap, so the first frame already shows the blocked
    // position and nothing carries over from the case before.
    ChaseCamera& cam = rig();
    cam.target = &bike;
    frames(1);
    const glm::vec3 p = at(cam);
    if (c.pullsIn) {
      EXPECT_GT(p.z, -3.75f) << "in front of the wall";
      EXPECT_LT(p.z, -2.0f) << "but no closer than needed";
    } else {
      EXPECT_NEAR(glm::distance(p, glm::vec3(0, 2, -6)), 0.0f, 1e-3f) << "left where it wants to be";
    }
    const glm::vec3 toTarget = glm::normalize(glm::vec3(0, 1, 0) - p);
    EXPECT_GT(glm::dot(cam.transform().forward(), toTarget), 0.9999f) << "looking at the target";

    wall.setActive(false);
    frames(2);
    EXPECT_LT(at(cam).z, p.z + 0.5f) << "the view cleared: it eases out, it does not jump";
    frames(200);  // eight time constants
    EXPECT_NEAR(glm::distance(at(cam), glm::vec3(0, 2, -6)), 0.0f, 1e-2f) << "back in its place";
    // The wall is hidden by now as well, so the next case starts with only its own wall and rig
    // active.
    cam.gameObject().setActive(false);
  }
}

TEST_F(ChaseCameraTest, NeverGoesBelowTheFloorHeight) {
  ground(0.0f);
  GameObject& bike = vehicle("Bike", {0, 0.5f, 0});
  ChaseCamera& cam = rig();
  cam.target = &bike;
  // The wanted height is 0.5 - 3 = -2.5, well under the floorHeight of 0.5, so the limit has to
  // act.
  cam.height = -3.0f;  // a place under the sea floor
  cam.floorHeight = 0.5f;
  frames(3);
  EXPECT_GE(at(cam).y, 0.5f - 1e-4f);
  EXPECT_LT(at(cam).z, -1.0f) << "still behind the target";
}

TEST_F(ChaseCameraTest, HoldingTheLookButtonSwingsItRoundTheTargetAndLettingGoBringsItBack) {
  GameObject& bike = vehicle("Bike", {0, 0, 0});
  ChaseCamera& cam = rig();
  cam.target = &bike;
  cam.smoothTime = 0.0f;
  cam.lookButton = "Look";
  cam.lookDegrees = 4.5f;
  Controls& controls = input.controls();
  controls.scriptAxis("Mouse X", 1.0f);  // the arrow keys feed it while steering: no look
  frames(5);
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(0, 2, -6)), 0.0f, 1e-3f) << "not held: no swing";

  controls.scriptPress("Look");
  // 20 frames at 4.5 degrees with the axis at 1 make the 90 degrees checked next.
  frames(20);  // 4.5 degrees a frame from the frame the press arrives in
  EXPECT_NEAR(cam.lookYaw(), 90.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(-6, 2, 0)), 0.0f, 1e-3f)
      << "swung round to its left side, so the view looks to the right of the vehicle";
  controls.scriptAxis("Mouse X", 0.0f);
  controls.scriptAxis("Mouse Y", -1.0f);  // the mouse drawn back: the view tilts down
  // Without a limit 200 frames would add up to 900 degrees of pitch. The exact comparison with 60
  // shows that the value is clamped.
  frames(200);
  EXPECT_EQ(cam.lookPitch(), 60.0f) << "up to a steep look down at it, no further";
  EXPECT_GT(at(cam).y, 6.0f);

  controls.scriptRelease("Look");
  frames(100);  // five return times
  // An exponential return leaves about 0.7% after five time constants, some 0.6 degrees of the
  // original 90, hence a limit of 1 and not 0.
  EXPECT_LT(std::fabs(cam.lookYaw()), 1.0f);
  EXPECT_NEAR(glm::distance(at(cam), glm::vec3(0, 2, -6)), 0.0f, 0.1f) << "back behind the vehicle";
}

using PathMoverTest = KitTest;

TEST_F(PathMoverTest, GoesToTheFarEndAndBackInOnePeriodCarryingWhatStandsOnIt) {
  ground();
  GameObject& lift = world.createGameObject("Lift");
  lift.transform().setPosition({0, 0.5f, 0});
  lift.addComponent<BoxCollider>()->setSize({6, 1, 6});
  // The body is not made kinematic here: the mover must have done that by the end of the first
  // frame.
  auto* rb = lift.addComponent<Rigidbody>();
  auto* mover = lift.addComponent<PathMover>();
  mover->offset = {0, 4, 0};
  mover->period = 4.0f;
  // The lift's top is at 1.0 and the crate is 1 m tall, so it starts half a metre clear, drops on
  // and rests with its centre 1 m above the lift's.
  GameObject& crate = target("Crate", {0, 2.0f, 0}, "Untagged", true, {1, 1, 1});
  crate.getComponent<Rigidbody>()->setUseGravity(true);
  frames(1);
  EXPECT_TRUE(rb->isKinematic()) << "a platform body is driven, not simulated";

  frames(99);  // 2 s: half the period, the top
  EXPECT_NEAR(lift.transform().position().y, 4.5f, 0.01f);
  EXPECT_NEAR(mover->progress(), 1.0f, 1e-3f);
  EXPECT_NEAR(crate.transform().position().y, 5.5f, 0.15f) << "the crate rode up on it";

  // Three quarters of the period is half the path again: 0.5 + 4 × 0.5 = 2.5.
  frames(50);  // 3 s: on the way down, half way
  EXPECT_NEAR(lift.transform().position().y, 2.5f, 0.1f);
  frames(50);  // 4 s: back at the start
  EXPECT_NEAR(lift.transform().position().y, 0.5f, 0.01f);
}

TEST_F(PathMoverTest, APhaseStartsItPartWayAndTimeScaleZeroHoldsIt) {
  GameObject& p = world.createGameObject("Platform");
  p.transform().setPosition({1, 0, 0});
  auto* mover = p.addComponent<PathMover>();
  mover->offset = {10, 0, 0};
  mover->period = 2.0f;
  mover->phase = 0.5f;
  frames(1);
  EXPECT_NEAR(p.transform().position().x, 11.0f, 0.01f) << "phase 0.5: at the far end";
  world.setTimeScale(0.0f);
  // Were time running, 20 frames would be 0.4 s, a fifth of the period, and the platform would
  // have left the far end.
  frames(20);
  EXPECT_NEAR(p.transform().position().x, 11.0f, 0.01f);

  // A zero period cannot be divided by. The platform must go back to x = 1 rather than stay at 11.
  mover->period = 0.0f;  // a platform that does not move stays at its start
  world.setTimeScale(1.0f);
  frames(5);
  EXPECT_NEAR(p.transform().position().x, 1.0f, 1e-4f);
}

class TrafficSpawnerTest : public KitTest {
 protected:
  GameObject& car(const std::string& name, glm::vec3 at) {
    GameObject& o = world.createGameObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>()->setSize({2, 1, 4});
    o.addComponent<Rigidbody>()->setMass(600.0f);
    return o;
  }
};

TEST_F(TrafficSpawnerTest, BringsFarCarsBackAheadOnFreeFloorAndLeavesNearAndHiddenOnes) {
  ground();
  auto* spawner = world.createGameObject("Spawner").addComponent<TrafficSpawner>();
  spawner->keepRadius = 80.0f;
  spawner->spawnDistance = 50.0f;
  spawner->spread = 30.0f;
  GameObject& nearCar = car("Near", {20, 1, 0});
  GameObject& farCar = car("Far", {0, 1, -200});
  GameObject& shotDown = car("ShotDown", {300, 1, 0});
  // At 300 m it is far outside keepRadius, so only its being inactive keeps it from being moved.
  shotDown.setActive(false);
  farCar.getComponent<Rigidbody>()->setVelocity({0, 0, -10});
  spawner->cars = {&nearCar, &farCar, &shotDown};
  frames(2);

  EXPECT_EQ(spawner->moved(), 1);
  EXPECT_NEAR(nearCar.transform().position().x, 20.0f, 0.5f) << "within the radius: left alone";
  EXPECT_EQ(shotDown.transform().position(), glm::vec3(300, 1, 0));
  const glm::vec3 p = farCar.transform().position();
  EXPECT_NEAR(p.z, 50.0f, 1.0f) << "ahead of the spawner (+Z)";
  // The spot may lie up to spread, 30 m, to either side; the extra 0.5 leaves room for settling.
  EXPECT_LE(std::abs(p.x), 30.5f);
  EXPECT_LT(p.y, 2.0f) << "put on the floor";
  EXPECT_LT(glm::length(farCar.getComponent<Rigidbody>()->velocity()), 1.0f) << "stopped";

  farCar.transform().setPosition({0, 1, -200});
  // Twelve frames after the start only 0.24 s have passed, so no new check is due. The 45 frames
  // below bring it to 1.14 s, past the next one.
  frames(10);  // checks come once a second
  EXPECT_EQ(spawner->moved(), 1);
  frames(45);
  EXPECT_EQ(spawner->moved(), 2);
}

TEST_F(TrafficSpawnerTest, ASpotOnARockIsNotFreeSoTheCarGoesBehind) {
  ground();
  GameObject& rock = world.createGameObject("Rock");
  rock.transform().setPosition({0, 3, 50});
  rock.addComponent<BoxCollider>()->setSize({8, 6, 8});
  auto* spawner = world.createGameObject("Spawner").addComponent<TrafficSpawner>();
  spawner->spawnDistance = 50.0f;
  // With no sideways spread each try hits (0, 50) in X and Z, the middle of a rock that covers z
  // from 46 to 54. The fallback is the same distance behind, z = -50.
  spawner->spread = 0.0f;  // every try ahead lands on the rock
  GameObject& farCar = car("Far", {0, 1, -200});
  spawner->cars = {&farCar};
  frames(2);
  EXPECT_EQ(spawner->moved(), 1);
  EXPECT_NEAR(farCar.transform().position().z, -50.0f, 1.0f);
  EXPECT_LT(farCar.transform().position().y, 2.0f);
}

TEST_F(TrafficSpawnerTest, WithoutAnyFreeFloorTheCarWaits) {
  GameObject& roof = world.createGameObject("Roof");
  roof.transform().setPosition({0, 5, 0});
  // The roof is the only surface in this world and its top is 5.5 m up. It covers 200 m to each
  // side, so a spot near the spawner finds the roof and no floor.
  roof.addComponent<BoxCollider>()->setSize({400, 1, 400});
  auto* spawner = world.createGameObject("Spawner").addComponent<TrafficSpawner>();
  GameObject& farCar = car("Far", {0, 20, -300});
  farCar.getComponent<Rigidbody>()->setUseGravity(false);
  spawner->cars = {&farCar};
  frames(2);
  EXPECT_EQ(spawner->moved(), 0);
  EXPECT_NEAR(farCar.transform().position().z, -300.0f, 0.1f);
}

}  // namespace
}  // namespace dq::kit::test
