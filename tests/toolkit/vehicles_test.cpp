// Bike and car controllers: four wheels on the floor, driving, the reported speed, waypoints.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/bike_controller.h"
#include "toolkit/car_controller.h"

namespace dq::kit::test {
namespace {

// Bikes and cars are built as a box, a Rigidbody and a controller, then driven by writing the
// controller's throttle, steering and brake fields and stepping the world. Fifty frames are one
// second, so frame counts give driving times. Tests that need a floor call `ground()` first, which
// puts its surface at y = 0. Both vehicles start facing +z, so distance driven shows in z and a
// right turn in x.
class VehiclesTest : public KitTest {
 protected:
  BikeController& bike(glm::vec3 at = {0, 1.2f, 0}) {
    GameObject& o = world.createGameObject("Bike");
    o.setTag("Player");
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>()->setSize({1.2f, 0.5f, 2.0f});
    auto* rb = o.addComponent<Rigidbody>();
    rb->setMass(250.0f);
    rb->setCenterOfMass({0.0f, -0.3f, 0.0f});
    auto* b = o.addComponent<BikeController>();
    // With the controls off, the throttle, steering and brake keep the values a test writes.
    b->useControls = false;
    return *b;
  }
  CarController& car(glm::vec3 at = {0, 0.6f, 0}) {
    GameObject& o = world.createGameObject("Car");
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>()->setSize({2.0f, 1.0f, 4.0f});
    o.addComponent<Rigidbody>()->setMass(800.0f);
    return *o.addComponent<CarController>();
  }
};

TEST_F(VehiclesTest, TheBikeSettlesOnItsFourWheelsAndStaysLevel) {
  ground();
  BikeController& b = bike();
  frames(150);
  EXPECT_EQ(b.wheelsOnGround, 4);
  const float height = b.transform().position().y;
  // The box is 0.5 high, so a bike lying flat on it would have its position near 0.25. Anything
  // above 0.5 means the wheels carry it.
  EXPECT_GT(height, 0.5f) << "held up by its springs, not lying on its box";
  EXPECT_LT(height, 1.0f);
  EXPECT_GT(b.transform().up().y, 0.99f);
  EXPECT_NEAR(b.currentSpeed, 0.0f, 0.05f);
}

TEST_F(VehiclesTest, ThrottleDrivesForwardBrakeStopsAndSteeringTurns) {
  ground();
  BikeController& b = bike();
  frames(50);
  b.throttle = 1.0f;
  frames(150);
  EXPECT_GT(b.currentSpeed, 8.0f);
  EXPECT_LE(b.currentSpeed, b.maxSpeed + 0.5f);
  EXPECT_GT(b.transform().position().z, 5.0f);
  EXPECT_NEAR(b.transform().position().x, 0.0f, 0.3f) << "straight on";

  // The bike faces +z at this point, so a positive forward x after a second of steering is a turn
  // to the right.
  b.steering = 1.0f;
  frames(50);
  EXPECT_GT(b.transform().forward().x, 0.2f) << "turned right";
  EXPECT_GT(b.transform().up().y, 0.8f) << "still on its wheels";

  b.steering = 0.0f;
  b.throttle = 0.0f;
  b.brake = 1.0f;
  frames(200);
  EXPECT_NEAR(b.currentSpeed, 0.0f, 0.2f);
}

TEST_F(VehiclesTest, TheCentreOfMassShiftMovesTheBodysCentre) {
  ground();
  BikeController& b = bike();
  // Lets the controller run with the body's own centre, (0, -0.3, 0), before a shift is asked for.
  frames(2);
  b.centerOfMassShift = {1.0f, 0.0f, 0.0f};
  frames(1);
  EXPECT_EQ(b.gameObject().getComponent<Rigidbody>()->centerOfMass(), glm::vec3(1.0f, -0.3f, 0.0f));
  // The shift is added to the original centre and not to the last result, so a shift of zero
  // brings back exactly the starting value.
  b.centerOfMassShift = {0.0f, 0.0f, 0.0f};
  frames(1);
  EXPECT_EQ(b.gameObject().getComponent<Rigidbody>()->centerOfMass(), glm::vec3(0.0f, -0.3f, 0.0f));
}

TEST_F(VehiclesTest, TheCarReportsItsSpeedAndDrivesItsWaypointLoop) {
  ground();
  CarController& c = car();
  frames(20);
  EXPECT_NEAR(c.speed, 0.0f, 0.05f);
  c.throttle = 1.0f;
  frames(150);
  EXPECT_NEAR(c.speed, c.maxSpeed, 0.3f);

  // Starts 30 m to the side of the first car, with A straight ahead and B 30 m to the right of A.
  CarController& traffic = car({30, 0.6f, 0});
  GameObject& a = world.createGameObject("A");
  a.transform().setPosition({30, 0, 30});
  GameObject& b = world.createGameObject("B");
  b.transform().setPosition({60, 0, 30});
  traffic.waypoints = {&a, &b};
  traffic.autoDrive = true;
  int reachedB = 0;
  for (int i = 0; i < 900 && !reachedB; ++i) {
    frames(1);
    // Both conditions are needed: index 0 alone only says that the car is heading for A, while
    // being within 6 m of B shows that it got round the loop. The start is over 40 m from B.
    if (traffic.nextWaypoint == 0 &&
        glm::distance(traffic.transform().position(), b.transform().position()) < 6.0f)
      reachedB = i;
  }
  EXPECT_GT(reachedB, 0) << "went round A to B and turned back toward A";
  EXPECT_NEAR(traffic.speed, traffic.cruiseSpeed, 1.0f);
}

TEST_F(VehiclesTest, AnUndrivenCarOnlyReportsAndACarWithoutABodyKeepsItsSpeed) {
  ground();
  CarController& c = car();
  c.driven = false;
  c.throttle = 1.0f;
  // The velocity (3, 0, 4) has length 5, the speed expected below. The open throttle adds nothing
  // because the car is not driven.
  c.gameObject().getComponent<Rigidbody>()->setVelocity({3, 0, 4});
  frames(1);
  EXPECT_NEAR(c.speed, 5.0f, 0.3f);

  auto* bare = world.createGameObject("Bare").addComponent<CarController>();
  // With no Rigidbody to measure, the controller leaves the value alone, so a speed set by hand
  // survives the steps.
  bare->speed = 0.5f;
  frames(5);
  EXPECT_EQ(bare->speed, 0.5f);
}

TEST_F(VehiclesTest, ACarLeftOnItsSideOrBackIsBackOnItsWheelsWithinAFewSecondsAndDrivesOn) {
  ground();
  struct Case {
    const char* how;
    glm::vec3 euler;  // degrees
  };
  for (Case c : {Case{"on its side", {0, 30, 90}}, Case{"on its back", {0, -60, 180}},
                 Case{"on its nose", {90, 0, 0}}}) {
    SCOPED_TRACE(c.how);
    CarController& traffic = car({0, 2.5f, 0});
    traffic.transform().setEulerAngles(c.euler);
    traffic.throttle = 1.0f;  // traffic keeps its throttle open all along
    // One second to drop from 2.5 m and come to rest. Upright, up.y would be near 1; on its side
    // or nose it is about 0, and on its back about -1.
    frames(50);
    EXPECT_LT(traffic.transform().up().y, 0.5f) << "fallen and lying there";
    const glm::vec3 lying = traffic.transform().position();
    // The throttle is open all this time, so staying within 3 m of the start shows that wheels off
    // the floor give no drive.
    EXPECT_LT(glm::length(glm::vec2(lying.x, lying.z)), 3.0f) << "it does not drive on its side";
    int uprightAt = -1;
    for (int i = 0; i < 5 * 50 && uprightAt < 0; ++i) {
      frames(1);
      if (traffic.transform().up().y > 0.95f) uprightAt = i;
    }
    ASSERT_GE(uprightAt, 0) << "upright again within 5 s";
    // Counted from the end of the first second, so the car stays down for at least another 25
    // frames, half a second, before it is righted.
    EXPECT_GE(uprightAt, 25) << "not before it has lain still a while";
    frames(100);
    EXPECT_GT(traffic.transform().up().y, 0.95f) << "it landed on its wheels";
    EXPECT_GT(traffic.speed, 5.0f) << "and drives on";
    // The world lasts for the whole test, so each car is switched off before the next one is
    // dropped at the same spot.
    traffic.gameObject().setActive(false);
  }
}

TEST_F(VehiclesTest, ACarThatDropsThroughTheFloorIsSetBackWhereItLastStood) {
  ground();
  CarController& c = car({0, 1.5f, 0});
  c.throttle = 1.0f;
  frames(100);  // driven along the floor for two seconds
  const glm::vec3 stood = c.transform().position();
  ASSERT_GT(stood.z, 5.0f) << "it drove off";
  auto* rb = c.gameObject().getComponent<Rigidbody>();
  // A hard hit knocked it under the floor: it falls and falls.
  c.transform().setPosition(stood + glm::vec3(0, -3, 0));
  // The floor is only 1 m thick, so 3 m down puts the car beneath it. At 20 m/s it sinks 0.4 m or
  // more per frame.
  rb->setVelocity({0, -20, 0});
  float lowest = stood.y;
  int back = -1;
  for (int i = 0; i < 150 && back < 0; ++i) {
    frames(1);
    lowest = std::min(lowest, c.transform().position().y);
    // The car must first have been seen more than 5 m below where it stood, then be back within 1
    // m of that height. The first part proves a real fall came before the return.
    if (lowest < stood.y - 5.0f && c.transform().position().y > stood.y - 1.0f) back = i;
  }
  ASSERT_GE(back, 0) << "set back within three seconds";
  // The 2 m of slack allow for the distance covered in the steps around the moment the limit is
  // crossed.
  EXPECT_GT(lowest, stood.y - c.fallLimit - 2.0f) << "caught once it fell its limit";
  EXPECT_LT(glm::distance(c.transform().position(), stood), 1.5f) << "where it last stood";
  EXPECT_GT(c.transform().up().y, 0.95f);
  frames(100);
  EXPECT_GT(c.speed, 3.0f) << "and drives on";
}

}  // namespace
}  // namespace dq::kit::test
