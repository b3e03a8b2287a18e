// Rigidbody motion: falling and resting, the kinematic switch, forces in every mode, the centre
// of mass, drag, the time scale, bad input and run-to-run sameness.
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/engine/physics/physics_test_support.h"

namespace dq::test {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallingBoxLandsOnTheGroundAndRests) {
  ground(0.0f);
  Rigidbody& rb = box("Crate", {0.0f, 3.0f, 0.0f});
  // One step adds 9.81 × 0.02 = 0.196 m/s downwards, long before the crate can touch the ground.
  steps(1);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-5f) << "one step of gravity";
  EXPECT_LT(rb.transform().position().y, 3.0f);
  // The 2.5 m drop takes about 0.7 s; these 3 s leave time to land and settle.
  steps(150);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f)
      << "a 1 m box rests with its centre 0.5 above";
  EXPECT_NEAR(rb.transform().position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(rb.velocity()), 0.05f);
  EXPECT_NEAR(glm::dot(rb.transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f)
      << "it landed flat and stayed so";
  steps(150);
  EXPECT_TRUE(rb.isSleeping()) << "at rest for more than 2 s";
}

TEST_F(RigidbodyTest, ObjectScaleSizesTheShape) {
  ground(0.0f);
  Rigidbody& rb = box("Big", {0.0f, 4.0f, 0.0f});
  // The scale is set after the collider was added and before the first step, and the body must
  // still be built at 2 m. Its centre then rests 1 m above the ground.
  rb.transform().setLocalScale({2.0f, 2.0f, 2.0f});
  steps(200);
  EXPECT_NEAR(rb.transform().position().y, 1.0f, 0.02f);
}

TEST_F(RigidbodyTest, KinematicSwitchStopsTheBodyAndSwitchingBackLetsItFall) {
  Rigidbody& rb = box("Bike", {0.0f, 10.0f, 0.0f});
  steps(10);
  // Makes sure the box is really moving, at about -1.96 m/s, or the stop checked next would prove
  // nothing.
  ASSERT_LT(rb.velocity().y, -1.0f);
  rb.setKinematic(true);
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f)) << "stops at once";
  const glm::vec3 held = rb.transform().position();
  // This force must be dropped, not kept for later: once the body is dynamic again, its speed
  // after ten steps is that of gravity alone.
  rb.addForce({0.0f, 1000.0f, 0.0f});
  steps(10);
  EXPECT_EQ(rb.transform().position(), held) << "gravity and forces do nothing";
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));

  // Moving 1 m within one step of 0.02 s gives the 50 m/s expected below.
  rb.transform().setPosition(
      held + glm::vec3(1.0f, 0.0f, 0.0f));  // a kinematic body follows its transform
  steps(1);
  EXPECT_EQ(rb.transform().position(), held + glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(rb.velocity().x, 50.0f, 0.01f) << "its velocity is the move over the step";

  // The 50 m/s from the kinematic move must not carry over into the fall.
  rb.setKinematic(false);
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f)) << "dynamics start again from rest";
  steps(10);
  EXPECT_LT(rb.transform().position().y, held.y - 0.1f);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 0.01f);
}

// Velocity after one step from rest, for a 2 kg 1 m box without gravity or drag (its moments
// of inertia are 2/12 × (1 + 1) = 1/3 kg·m²).
struct OneStepCase {
  const char* name;
  // Runs once on a fresh body before the single step; the two vectors below are what the body must
  // have after that step.
  std::function<void(Rigidbody&)> act;
  glm::vec3 velocity;
  glm::vec3 angularVelocity;
};

TEST_F(RigidbodyTest, ForcesChangeTheVelocityAsDocumented) {
  const float dt = 0.02f;
  // With a mass of 2 and dt = 0.02, the mode decides which of the two counts. A push of 10 gives
  // 10 / 2 × 0.02 = 0.1 as a force, 10 × 0.02 = 0.2 as an acceleration and 10 / 2 = 5 as an
  // impulse, while a velocity change of 3 is added as it is. Torques follow the same pattern with
  // the inertia of 1/3 in place of the mass, so a unit impulse gives 3 rad/s.
  const std::vector<OneStepCase> cases = {
      {"force",
       [](Rigidbody& b) {
         b.addForce({10, 0, 0});
       },
       {10.0f / 2.0f * dt, 0, 0},
       {}},
      {"acceleration",
       [](Rigidbody& b) {
         b.addForce({10, 0, 0}, ForceMode::Acceleration);
       },
       {10.0f * dt, 0, 0},
       {}},
      {"impulse",
       [](Rigidbody& b) {
         b.addForce({10, 0, 0}, ForceMode::Impulse);
       },
       {5, 0, 0},
       {}},
      {"velocity change",
       [](Rigidbody& b) {
         b.addForce({3, 0, 0}, ForceMode::VelocityChange);
       },
       {3, 0, 0},
       {}},
      {"forces add up",
       [](Rigidbody& b) {
         b.addForce({10, 0, 0}, ForceMode::Impulse);
         b.addForce({0, 0, 4}, ForceMode::Impulse);
       },
       {5, 0, 2},
       {}},
      {"relative force",
       [](Rigidbody& b) {
         // A quarter turn about Y takes the body's own +Z to world +X, so the push along local Z
         // must come out on X. The turn is made just before the push, with no step between.
         b.transform().setEulerAngles({0, 90, 0});
         b.addRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
       },
       {2, 0, 0},
       {}},
      {"set velocity",
       [](Rigidbody& b) {
         b.setVelocity({1, 2, 3});
       },
       {1, 2, 3},
       {}},
      {"torque",
       [](Rigidbody& b) {
         b.addTorque({0, 1, 0});
       },
       {},
       {0, 3.0f * dt, 0}},
      {"angular impulse",
       [](Rigidbody& b) {
         b.addTorque({0, 1, 0}, ForceMode::Impulse);
       },
       {},
       {0, 3, 0}},
      {"angular acceleration",
       [](Rigidbody& b) {
         b.addTorque({0, 5, 0}, ForceMode::Acceleration);
       },
       {},
       {0, 5.0f * dt, 0}},
      {"angular velocity change",
       [](Rigidbody& b) {
         b.addTorque({0, 2, 0}, ForceMode::VelocityChange);
       },
       {},
       {0, 2, 0}},
      {"set angular velocity",
       [](Rigidbody& b) {
         b.setAngularVelocity({0, 0, 1.5f});
       },
       {},
       {0, 0, 1.5f}},
      {"angular speed is capped",
       [](Rigidbody& b) {
         // Asks for 100 rad/s and gets the limit of 7.
         b.addTorque({0, 100, 0}, ForceMode::VelocityChange);
       },
       {},
       {0, 7, 0}},
      {"force at a point also turns",
       [](Rigidbody& b) {
         // The arm (1, 0, 0) crossed with the impulse (0, 0, 1) is (0, -1, 0), which the inertia
         // of 1/3 turns into -3 rad/s about Y. The linear part is 1 / 2 = 0.5, as if the push had
         // gone through the centre.
         b.addForceAtPosition({0, 0, 1}, b.transform().position() + glm::vec3(1, 0, 0),
                              ForceMode::Impulse);
       },
       {0, 0, 0.5f},
       {0, -3, 0}},
      {"gravity", [](Rigidbody& b) { b.setUseGravity(true); }, {0, -9.81f * dt, 0}, {}},
      {"drag",
       [](Rigidbody& b) {
         // Drag divides the velocity after the push was added: 10 / 1.02 is about 9.804. Angular
         // drag works the same way in the next case, with 1 / 1.04.
         b.setDrag(1.0f);
         b.addForce({10, 0, 0}, ForceMode::VelocityChange);
       },
       {10.0f / (1.0f + dt), 0, 0},
       {}},
      {"angular drag",
       [](Rigidbody& b) {
         b.setAngularDrag(2.0f);
         b.addTorque({0, 1, 0}, ForceMode::VelocityChange);
       },
       {},
       {0, 1.0f / (1.0f + 2.0f * dt), 0}},
      {"frozen rotation",
       [](Rigidbody& b) {
         b.setFreezeRotation(true);
         b.addTorque({0, 1, 0}, ForceMode::Impulse);
       },
       {},
       {}},
  };
  float x = 0.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes are set 10 m apart and switched off when their case is done, so no case can touch
    // another.
    Rigidbody& rb = box(c.name, {x, 0.0f, 0.0f}, 2.0f);
    x += 10.0f;
    // These must come before `act`, because the gravity and angular drag cases switch their
    // setting back on.
    rb.setUseGravity(false);
    rb.setAngularDrag(0.0f);
    c.act(rb);
    steps(1);
    const glm::vec3 v = rb.velocity(), w = rb.angularVelocity();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(v[i], c.velocity[i], 1e-4f) << "velocity axis " << i;
      EXPECT_NEAR(w[i], c.angularVelocity[i], 1e-4f) << "angular velocity axis " << i;
    }
    rb.gameObject().setActive(false);
  }
}

TEST_F(RigidbodyTest, ABodyMovesByItsNewVelocityInTheStep) {
  Rigidbody& rb = box("Dart", {0.0f, 0.0f, 0.0f}, 2.0f);
  rb.setUseGravity(false);
  rb.addForce({10, 0, 0}, ForceMode::Impulse);
  steps(1);
  // The position moves by the velocity already changed in this step: 5 m/s × 0.02 s = 0.1 m. Using
  // the old velocity would leave the body at 0 after the first step and one step behind later.
  EXPECT_NEAR(rb.transform().position().x, 5.0f * 0.02f, 1e-5f);
  steps(9);
  EXPECT_NEAR(rb.transform().position().x, 5.0f * 0.2f, 1e-4f);
}

TEST_F(RigidbodyTest, CentreOfMassChangesHowAForceAtAPointTurnsTheBody) {
  Rigidbody& plain = box("Plain", {0.0f, 0.0f, 0.0f}, 2.0f);
  Rigidbody& low = box("Low", {10.0f, 0.0f, 0.0f}, 2.0f);
  for (Rigidbody* rb : {&plain, &low}) {
    rb->setUseGravity(false);
    rb->setAngularDrag(0.0f);
  }
  low.setCenterOfMass({0.0f, -0.5f, 0.0f});
  // This step lets the physics build both bodies, the low one with its shifted centre, before the
  // pushes. The shift must stay inside the body and not show in the object's position.
  steps(1);
  EXPECT_EQ(low.transform().position(), glm::vec3(10.0f, 0.0f, 0.0f))
      << "the object stays where it was put";
  EXPECT_EQ(low.worldCenterOfMass(), glm::vec3(10.0f, -0.5f, 0.0f));

  // A push at the top, 0.5 above the origin: 0.5 m from the plain centre, 1 m from the low one.
  plain.addForceAtPosition({1, 0, 0}, glm::vec3(0.0f, 0.5f, 0.0f), ForceMode::Impulse);
  low.addForceAtPosition({1, 0, 0}, glm::vec3(10.0f, 0.5f, 0.0f), ForceMode::Impulse);
  steps(1);
  // The arm points up and the push along +X, so the turn about Z is negative. Both lines use the
  // same factor 3: moving the centre of mass lengthens the arm but leaves the inertia as it was.
  EXPECT_NEAR(plain.angularVelocity().z, -0.5f * 3.0f, 1e-4f);
  EXPECT_NEAR(low.angularVelocity().z, -1.0f * 3.0f, 1e-4f);
  EXPECT_NEAR(plain.velocity().x, 0.5f, 1e-5f);
  // The velocity is that of the centre of mass, so the longer arm does not change it. The low
  // body's origin, half a metre above that centre and swinging round it, moves faster.
  EXPECT_NEAR(low.velocity().x, 0.5f, 1e-5f);
  // The low body turns about its own centre, so its origin swings along an arc around it.
  const glm::vec3 fromCentre = low.transform().position() - low.worldCenterOfMass();
  EXPECT_NEAR(glm::length(fromCentre), 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, TimeScaleZeroHoldsEverything) {
  ground(0.0f);
  Rigidbody& rb = box("Crate", {0.0f, 3.0f, 0.0f});
  steps(5);
  const glm::vec3 at = rb.transform().position();
  // Comparing the step count shows that the physics did not step at all, rather than stepping
  // without visible movement.
  const int64_t before = physics.stepCount();
  world.setTimeScale(0.0f);
  rb.addForce({0.0f, 500.0f, 0.0f});
  steps(50);
  EXPECT_EQ(rb.transform().position(), at);
  EXPECT_EQ(physics.stepCount(), before);
  world.setTimeScale(1.0f);
  steps(1);
  // By now the crate falls at about 1 m/s. The waiting 500 N act for one step of 0.02 s on 1 kg,
  // adding 10 m/s upwards, which is enough to lift it at once.
  EXPECT_GT(rb.transform().position().y, at.y) << "the force waited for the next step";
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneCompoundBody) {
  ground(0.0f);
  GameObject& car = world.createGameObject("Car");
  car.transform().setPosition({0.0f, 3.0f, 0.0f});
  // The rigidbody sits on an object without a collider and takes its shape from the two balls
  // below it in the hierarchy.
  car.addComponent<Rigidbody>();
  for (float side : {-1.0f, 1.0f}) {
    GameObject& wheel = world.createGameObject(side < 0 ? "Left" : "Right", &car);
    wheel.transform().setLocalPosition({side, 0.0f, 0.0f});
    wheel.addComponent<SphereCollider>()->setRadius(0.5f);
  }
  steps(200);
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.02f) << "it rests on both balls";
  // The child is never moved by the test; it has to keep its place beside the car while the body
  // moves the parent.
  EXPECT_NEAR(car.find("Left")->transform().position().x, -1.0f, 0.01f);
  EXPECT_EQ(physics.bodyCount(), 2u) << "ground and one body for the car";
}

TEST_F(RigidbodyTest, RigidbodyEnabledAfterItsCollidersTakesThemOver) {
  ground(0.0f);
  GameObject& o = world.createGameObject("Late");
  o.transform().setPosition({0.0f, 2.0f, 0.0f});
  o.addComponent<BoxCollider>();
  steps(5);
  EXPECT_EQ(o.transform().position().y, 2.0f) << "static without a rigidbody";
  // The collider already has a static body by now, so that one has to give way to a dynamic one.
  // The count at the end shows that no extra body is left behind.
  Rigidbody* rb = o.addComponent<Rigidbody>();
  steps(100);
  EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
  world.destroy(*rb);
  // Lets the physics take in the removal before the position is noted, so the comparison starts
  // from the static state.
  steps(1);
  const glm::vec3 at = o.transform().position();
  steps(20);
  EXPECT_EQ(o.transform().position(), at) << "static again once the rigidbody is gone";
  EXPECT_EQ(physics.bodyCount(), 2u);
}

TEST_F(RigidbodyTest, SleepingBodyWakesWhenItsSupportGoesAway) {
  GameObject& floor = ground(0.0f);
  Rigidbody& rb = box("Crate", {0.0f, 0.5f, 0.0f});
  steps(200);
  // The crate has to be asleep first, since a sleeping body is not moved until something wakes it.
  ASSERT_TRUE(rb.isSleeping());
  floor.setActive(false);
  // A free fall of 0.3 s covers about 0.45 m, which takes the crate from 0.5 to well below 0.2.
  steps(15);
  EXPECT_FALSE(rb.isSleeping());
  EXPECT_LT(rb.transform().position().y, 0.2f);
}

TEST_F(RigidbodyTest, MovedStaticColliderPushesWhatRestsOnIt) {
  GameObject& lift = ground(0.0f, {4.0f, 1.0f, 4.0f}, "Lift");
  Rigidbody& rb = box("Crate", {0.0f, 0.5f, 0.0f});
  steps(200);
  ASSERT_TRUE(rb.isSleeping());
  for (int i = 0; i < 50; ++i) {
    // The lift rises 2 cm before each step, 50 times, which makes 1 m in all. Moving in small
    // amounts keeps it in contact with the crate, which is asleep at first and has to be woken by
    // the moving support.
    lift.transform().translate({0.0f, 0.02f, 0.0f}, false);
    steps(1);
  }
  EXPECT_NEAR(rb.transform().position().y, 1.5f, 0.05f) << "carried up by a metre";
}

TEST_F(RigidbodyTest, NonFiniteTransformIsReportedOnceAndIgnored) {
  LogCapture cap;
  ground(0.0f);
  Rigidbody& rb = box("Crate", {0.0f, 2.0f, 0.0f});
  GameObject& wall = world.createGameObject("Wall");
  wall.addComponent<BoxCollider>()->setSize({1.0f, 4.0f, 1.0f});
  wall.transform().setPosition({5.0f, 2.0f, 0.0f});
  // Both bodies need a good pose before the bad one arrives, because that is the pose they are to
  // keep.
  steps(2);
  const float nan = std::nanf("");
  wall.transform().setPosition({nan, 0.0f, 0.0f});
  rb.transform().setPosition({0.0f, nan, 0.0f});
  // The bad transforms are there for several steps, yet the warning must appear once for each
  // object.
  steps(5);
  EXPECT_EQ(cap.count("Physics: '/Wall' has a non-finite position, rotation or scale; its body "
                      "keeps its last pose"),
            1);
  EXPECT_EQ(cap.count("Physics: '/Crate' has a non-finite position, rotation or scale; its body "
                      "keeps its last pose"),
            1);
  EXPECT_TRUE(std::isfinite(rb.transform().position().y))
      << "the body went on and wrote its pose back";
  // The wall is checked by a ray because it is the body's place that matters here. Its face
  // towards the ray is at 5 + 0.5 = 5.5.
  auto hit = physics.raycast({10.0f, 2.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->gameObject(), &wall) << "the wall stays where it was";
  EXPECT_NEAR(hit->point.x, 5.5f, 1e-4f);
}

TEST_F(RigidbodyTest, NonFiniteInputIsReportedOnceAndIgnored) {
  LogCapture cap;
  Rigidbody& rb = box("Crate", {0.0f, 0.0f, 0.0f});
  rb.setUseGravity(false);
  // A good value comes first, so the test can tell an ignored call from one that resets the
  // velocity to zero.
  rb.setVelocity({1.0f, 0.0f, 0.0f});
  const float inf = std::numeric_limits<float>::infinity();
  // Four bad calls follow in a row, through different setters and forces. The single warning
  // speaks of the velocity because that call came first.
  rb.setVelocity({inf, 0.0f, 0.0f});
  rb.addForce({0.0f, std::nanf(""), 0.0f});
  rb.addTorque({inf, 0.0f, 0.0f});
  rb.addExplosionForce(inf, {0, 0, 0}, 5.0f);
  steps(2);
  EXPECT_EQ(cap.count("Physics: Rigidbody on '/Crate' was given a non-finite velocity; ignored"),
            1);
  EXPECT_EQ(cap.lines().size(), 1u) << "one warning for the object";
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);
  EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
}

TEST_F(RigidbodyTest, MassAtOrBelowZeroIsReportedOnceAndTheBodyStays) {
  LogCapture cap;
  Rigidbody& rb = box("Ghost", {0.0f, 5.0f, 0.0f}, 0.0f);
  steps(10);
  // Going from zero to a negative mass must not bring a second warning, nor let the body move.
  rb.setMass(-2.0f);
  steps(10);
  EXPECT_EQ(cap.count("Physics: Rigidbody on '/Ghost' has mass 0; it stays where it is until its "
                      "mass is above 0"),
            1);
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(rb.transform().position().y, 5.0f);
  // A valid mass is enough to bring the body back to life; nothing has to be created or enabled
  // again.
  rb.setMass(3.0f);
  steps(10);
  EXPECT_LT(rb.transform().position().y, 5.0f);
}

TEST_F(RigidbodyTest, PhysicsWorldMadeLaterTakesInExistingBodies) {
  World other;
  GameObject& g = other.createGameObject("Ground");
  g.transform().setPosition({0.0f, -0.5f, 0.0f});
  g.addComponent<BoxCollider>()->setSize({10.0f, 1.0f, 10.0f});
  GameObject& c = other.createGameObject("Crate");
  c.transform().setPosition({0.0f, 2.0f, 0.0f});
  c.addComponent<BoxCollider>();
  c.addComponent<Rigidbody>();
  // The objects were made while their World had no physics, so the constructor has to find them
  // itself. It also registers the physics as a service of that World. Declared after `other`, it
  // is destroyed before the World it refers to.
  PhysicsWorld late(other);
  EXPECT_EQ(other.service<PhysicsWorld>(), &late);
  // `steps()` would advance the fixture's own World, so this one is stepped by hand.
  for (int i = 0; i < 100; ++i) other.step(kStep);
  EXPECT_NEAR(c.transform().position().y, 0.5f, 0.02f);
}

// Uses a plain TEST because the fixture would create a PhysicsWorld. Three components on two
// objects lead to one warning for the whole World, which names the first object.
TEST(PhysicsWithoutWorld, ComponentsWarnOnceAndDoNothing) {
  LogCapture cap;
  World world;
  GameObject& o = world.createGameObject("Crate");
  o.addComponent<BoxCollider>();
  Rigidbody* rb = o.addComponent<Rigidbody>();
  world.createGameObject("Other").addComponent<SphereCollider>();
  for (int i = 0; i < 5; ++i) world.step(kStep);
  EXPECT_EQ(cap.count("Physics: '/Crate' has a collider or rigidbody but its World has no "
                      "PhysicsWorld; nothing collides"),
            1);
  EXPECT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(rb->physicsWorld(), nullptr);
}

// Thirty boxes tumbling into a heap, stepped in a World of their own.
std::vector<float> heapRun() {
  // Both the World and its physics are new in each call, so nothing is carried over from an
  // earlier run.
  World world;
  PhysicsWorld physics(world);
  GameObject& g = world.createGameObject("Ground");
  g.transform().setPosition({0.0f, -0.5f, 0.0f});
  g.addComponent<BoxCollider>()->setSize({20.0f, 1.0f, 20.0f});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 30; ++i) {
    GameObject& o = world.createGameObject("Box" + std::to_string(i));
    // The boxes start at different heights, offsets and angles, so they knock into one another and
    // topple. Box 7, for instance, starts at (0.6, 8.7, 0.6). Many contacts give small differences
    // between runs the chance to grow.
    o.transform().setPosition({float(i % 3) * 0.6f, 1.0f + float(i) * 1.1f, float(i % 5) * 0.3f});
    o.transform().setEulerAngles({float(i) * 13.0f, float(i) * 29.0f, float(i) * 7.0f});
    o.addComponent<BoxCollider>();
    bodies.push_back(o.addComponent<Rigidbody>());
  }
  for (int i = 0; i < 300; ++i) world.step(kStep);
  std::vector<float> out;
  for (Rigidbody* rb : bodies) {
    const glm::vec3 p = rb->transform().position();
    const glm::quat q = rb->transform().rotation();
    // Seven floats for each box, in the order of creation, so 30 boxes give 210 values and a
    // turned box counts as much as a shifted one.
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return out;
}

TEST(PhysicsDeterminism, TwoRunsGiveTheSameBits) {
  Log::setEchoToStderr(false);
  const std::vector<float> a = heapRun();
  const std::vector<float> b = heapRun();
  ASSERT_EQ(a.size(), b.size());
  // Compares bytes, not values with a tolerance, so a difference in the last bit of one float is
  // enough to fail.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  // The height of the first box. Two runs that both dropped it through the ground or ended in NaN
  // would match bit for bit, and this check catches them.
  EXPECT_GT(a[1], 0.0f);
}

}  // namespace
}  // namespace dq::test
