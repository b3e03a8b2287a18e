// Trigger and collision reports: counts and order over many steps, both sides, compounds, sides
// that go away, and what an earlier report of the same step changes for the later ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/physics_test_support.h"

namespace dq::test {
namespace {

using ContactsTest = PhysicsTest;

// Keeps the lines whose first word is `who`, in their order. Searching backwards from position 0
// can match only at the start, and the added space stops a name from matching a longer one that
// begins with it.
std::vector<std::string> linesOf(const std::vector<std::string>& lines, const std::string& who) {
  std::vector<std::string> out;
  for (auto& l : lines)
    if (l.rfind(who + " ", 0) == 0) out.push_back(l);
  return out;
}

TEST_F(ContactsTest, BallThroughATriggerEntersStaysAndExitsOnBothSides) {
  GameObject& z = zone("Zone", {0.0f, 0.0f, 0.0f});
  // The ball covers 0.1 m a step, 8 m in all, so it goes in and comes out well before the loop
  // ends. The odd 0.05 keeps its centre off the exact edge at 1.5: it passes from -1.55 to -1.45.
  Rigidbody& b = ball("Ball", {-3.05f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f});
  listen(z);
  listen(b.gameObject());
  for (int i = 0; i < 80; ++i) {
    const size_t before = lines.size();
    steps(1);
    const size_t added = lines.size() - before;
    EXPECT_TRUE(added == 0 || added == 2) << "one report per side per step, step " << i;
  }
  for (const std::string side : {"Ball", "Zone"}) {
    SCOPED_TRACE(side);
    const std::string other = side == "Ball" ? "Zone" : "Ball";
    const auto mine = linesOf(lines, side);
    // At least one enter, one stay and one exit; the checks below index into the list and rely on
    // it.
    ASSERT_GE(mine.size(), 3u);
    EXPECT_EQ(mine.front(), side + " enter " + other);
    EXPECT_EQ(mine.back(), side + " exit " + other);
    for (size_t i = 1; i + 1 < mine.size(); ++i) EXPECT_EQ(mine[i], side + " stay " + other);
    // Inside while the centre is within 1.5 of the zone's: 3 m at 0.1 m a step.
    EXPECT_NEAR(double(mine.size() - 2), 30.0, 1.0);
  }
  EXPECT_EQ(linesOf(lines, "Ball").size(), linesOf(lines, "Zone").size());
  EXPECT_EQ(b.velocity(), glm::vec3(5.0f, 0.0f, 0.0f)) << "a trigger pushes nothing";
}

TEST_F(ContactsTest, DeactivatedOrDisabledSideEndsTheOverlapAtOnce) {
  GameObject& z = zone("Zone", {0.0f, 0.0f, 0.0f});
  Rigidbody& b = ball("Ball", {0.0f, 0.0f, 0.0f});
  listen(z);
  listen(b.gameObject());
  // The first step reports the enter and the second the stay, on both sides.
  steps(2);
  ASSERT_EQ(lines, (std::vector<std::string>{"Ball enter Zone", "Zone enter Ball", "Ball stay Zone",
                                             "Zone stay Ball"}));
  lines.clear();

  b.gameObject().setActive(false);
  EXPECT_EQ(lines, (std::vector<std::string>{"Zone exit Ball"}))
      << "from inside setActive; the ball hears nothing";
  steps(3);
  // The exit was already given inside setActive, so the following steps must not give it again.
  EXPECT_EQ(lines.size(), 1u);
  lines.clear();

  b.gameObject().setActive(true);
  steps(1);
  EXPECT_EQ(count("Ball enter Zone"), 1);
  EXPECT_EQ(count("Zone enter Ball"), 1);
  lines.clear();

  // Now the zone is the side that leaves, so the ball is the one that hears the exit. No step is
  // needed for it.
  z.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(lines, (std::vector<std::string>{"Ball exit Zone"}));
  lines.clear();
  z.getComponent<BoxCollider>()->setEnabled(true);
  steps(1);
  EXPECT_EQ(count("Ball enter Zone"), 1);
  lines.clear();

  z.getComponent<BoxCollider>()->setTrigger(false);  // a solid box now: the overlap ends
  EXPECT_EQ(lines, (std::vector<std::string>{"Ball exit Zone"}));
}

TEST_F(ContactsTest, DestroyedSideEndsTheOverlapAtTheEndOfTheFrame) {
  GameObject& z = zone("Zone", {0.0f, 0.0f, 0.0f});
  Rigidbody& b = ball("Ball", {0.0f, 0.0f, 0.0f});
  listen(z);
  listen(b.gameObject());
  steps(2);
  lines.clear();
  // Destroying only marks the object. It still takes part in the physics of the next step, which
  // gives the two stays, and is freed at the end of that frame, which gives the zone its exit.
  world.destroy(b.gameObject());
  steps(1);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Ball stay Zone", "Zone stay Ball", "Zone exit Ball"}));
  lines.clear();
  steps(5);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST_F(ContactsTest, ObjectDeactivatedByAnEarlierReportHearsNothingMore) {
  GameObject& z = zone("Zone", {0.0f, 0.0f, 0.0f});
  // The centres are 1 m apart and the radii add up to 0.6, so the balls never touch and only
  // trigger reports come up.
  Rigidbody& a = ball("A", {-0.5f, 0.0f, 0.0f}, {}, 0.3f);
  Rigidbody& b = ball("B", {0.5f, 0.0f, 0.0f}, {}, 0.3f);
  listen(a.gameObject());
  listen(b.gameObject());
  listen(z).react = [&](const std::string& event, Collider& other) {
    // B overlaps the zone in the same step, but its reports come after those of A. They must be
    // checked against B's state when they go out, not when the overlap was found.
    if (event == "enter" && other.gameObject().name() == "A") b.gameObject().setActive(false);
  };
  steps(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"A enter Zone", "Zone enter A"}));
  steps(1);
  EXPECT_EQ(count("A stay Zone"), 1);
  // B gets no exit either, because its enter was never reported to anyone.
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                           [](auto& l) { return l.find('B') != std::string::npos; }));
}

TEST_F(ContactsTest, ObjectThatHidesItselfStopsItsOwnComponentsAndTheOtherSide) {
  GameObject& z = zone("Zone", {0.0f, 0.0f, 0.0f});
  Rigidbody& c = ball("C", {0.0f, 0.0f, 0.0f});
  listen(z);
  // The first listener hides its own object in the middle of a delivery. The active state
  // therefore has to be checked again before each further listener, on the same object as well as
  // on the other side.
  listen(c.gameObject()).react = [&](const std::string&, Collider&) {
    c.gameObject().setActive(false);
  };
  listen(c.gameObject());  // a second listener on the same object
  steps(3);
  EXPECT_EQ(lines, (std::vector<std::string>{"C enter Zone"}))
      << "no second listener, no zone enter, no exit";
}

// The rigidbody sits on Car and the colliders on its children. A report goes to the object that
// holds the collider and then to the rigidbody's object, while the other side hears once, with the
// collider's object as the name.
TEST_F(ContactsTest, CompoundReportsGoToTheColliderObjectAndTheRigidbodyObject) {
  GameObject& car = world.createGameObject("Car");
  auto* rb = car.addComponent<Rigidbody>();
  rb->setUseGravity(false);
  rb->setVelocity({0.0f, 0.0f, -5.0f});
  GameObject& body = world.createGameObject("Body", &car);
  body.addComponent<BoxCollider>();
  GameObject& sensor = world.createGameObject("Sensor", &car);
  // This puts the sensor right on the rock from the start, so the first step already reports it,
  // while the solid body stays more than 2 m away.
  sensor.transform().setLocalPosition({0.0f, 0.0f, 3.0f});
  auto* sensorBox = sensor.addComponent<BoxCollider>();
  sensorBox->setTrigger(true);
  GameObject& rock = world.createGameObject("Rock");
  rock.transform().setPosition({0.0f, 0.0f, 3.0f});
  rock.addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  GameObject& water = zone("Water", {0.0f, 0.0f, -3.0f});
  for (GameObject* o : {&car, &body, &sensor, &rock, &water}) listen(*o);

  steps(1);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Sensor enter Rock", "Car enter Rock", "Rock enter Sensor"}));
  EXPECT_EQ(sensorBox->attachedRigidbody(), rb) << "the trigger rides on the car";
  lines.clear();
  // With the first step the car has moved about 2.1 m: enough for the sensor to leave the rock
  // behind and for the body to reach the water.
  steps(20);
  EXPECT_EQ(count("Body enter Water"), 1);
  EXPECT_EQ(count("Car enter Water"), 1);
  EXPECT_EQ(count("Water enter Body"), 1);
  EXPECT_EQ(count("Sensor exit Rock"), 1) << "the sensor rode away from the rock";
  EXPECT_EQ(count("Car exit Rock"), 1);
  const auto bodyEnter = std::find(lines.begin(), lines.end(), "Body enter Water");
  const auto carEnter = std::find(lines.begin(), lines.end(), "Car enter Water");
  EXPECT_LT(bodyEnter, carEnter) << "the collider's object first, then the rigidbody's";
  EXPECT_EQ(count("Body collide Rock"), 0) << "the rock never touched the solid part";
}

TEST_F(ContactsTest, CollisionEnterOncePerTouchWithPointAndNormal) {
  GameObject& g = ground(0.0f);
  Rigidbody& rb = box("Crate", {0.0f, 2.0f, 0.0f});
  ContactLog& crate = listen(rb.gameObject());
  ContactLog& floor = listen(g);
  steps(150);
  EXPECT_EQ(count("Crate collide Ground"), 1);
  EXPECT_EQ(count("Ground collide Crate"), 1);
  // Unlike a trigger overlap, a lasting solid touch has no stay report, so 150 steps leave just
  // one line per side.
  EXPECT_EQ(lines.size(), 2u);

  EXPECT_EQ(crate.last.gameObject, &g);
  // The ground has no Rigidbody, so this is null and a listener has to check it before use.
  EXPECT_EQ(crate.last.rigidbody, nullptr);
  EXPECT_EQ(crate.last.collider, g.getComponent<BoxCollider>());
  EXPECT_GT(glm::dot(crate.last.normal, glm::vec3(0, 1, 0)), 0.99f)
      << "from the ground toward the crate";
  EXPECT_NEAR(crate.last.point.y, 0.0f, 0.05f);
  EXPECT_LE(std::abs(crate.last.point.x), 0.5f);
  // The crate falls from y = 2 to its rest height of 0.5, and sqrt(2 × 9.81 × 1.5) is about 5.4
  // m/s. The sign is positive because the value is the other side's velocity minus one's own; the
  // ground sees the same speed as negative.
  EXPECT_NEAR(crate.last.relativeVelocity.y, std::sqrt(2.0f * 9.81f * 1.5f), 0.25f)
      << "the impact speed";

  EXPECT_EQ(floor.last.gameObject, &rb.gameObject());
  EXPECT_EQ(floor.last.rigidbody, &rb);
  EXPECT_LT(glm::dot(floor.last.normal, glm::vec3(0, 1, 0)), -0.99f);
  EXPECT_LT(floor.last.relativeVelocity.y, -5.0f);

  // Lifting the crate ends the touch, so the second landing counts as a new one.
  rb.transform().setPosition({0.0f, 2.0f, 0.0f});
  steps(150);
  EXPECT_EQ(count("Crate collide Ground"), 2) << "a new touch after coming apart";
}

TEST_F(ContactsTest, TwoMovingBodiesHearEachOther) {
  Rigidbody& a = ball("A", {-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
  Rigidbody& b = ball("B", {2.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f});
  ContactLog& la = listen(a.gameObject());
  ContactLog& lb = listen(b.gameObject());
  steps(100);
  EXPECT_EQ(lines, (std::vector<std::string>{"A collide B", "B collide A"}));
  EXPECT_LT(la.last.normal.x, -0.99f) << "pointing from B toward A";
  EXPECT_GT(lb.last.normal.x, 0.99f);
  // From A's side this is B's velocity minus A's: -2 - 2 = -4. B sees the opposite.
  EXPECT_NEAR(la.last.relativeVelocity.x, -4.0f, 0.01f);
  EXPECT_NEAR(lb.last.relativeVelocity.x, 4.0f, 0.01f);
  EXPECT_NEAR(la.last.point.x, 0.0f, 0.1f);
  EXPECT_LT(a.transform().position().x, b.transform().position().x) << "they did not pass through";
}

TEST_F(ContactsTest, TriggerWithoutRigidbodiesIsReportedWhenItMovesOntoAStaticCollider) {
  LogCapture cap;
  ground(0.0f);
  GameObject& z = zone("Mover", {-4.0f, 1.5f, 0.0f});
  GameObject& crate = world.createGameObject("Crate");
  crate.transform().setPosition({0.0f, 1.0f, 0.0f});
  crate.addComponent<BoxCollider>();
  listen(z);
  listen(crate);
  for (int i = 0; i < 40; ++i) {
    // The trigger goes from x = -4 to x = 4 in 40 steps, right through the crate. Neither has a
    // Rigidbody, so no contact is reported, and a single warning in the log stands in for it
    // however many steps the overlap lasts.
    z.transform().translate({0.2f, 0.0f, 0.0f}, false);
    steps(1);
  }
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(
      cap.count(
          "Physics: trigger on '/Mover' moves without a Rigidbody, so it cannot notice '/Crate', "
          "which has none either; give one of them a kinematic Rigidbody"),
      1);
}

TEST_F(ContactsTest, KinematicTriggerFindsStaticColliders) {
  ground(0.0f);
  GameObject& z = zone("Sweep", {-4.0f, 1.0f, 0.0f});
  // Same sweep as above, but a kinematic Rigidbody on the moving side is enough for the crate to
  // hear both the enter and the exit.
  z.addComponent<Rigidbody>()->setKinematic(true);
  GameObject& crate = world.createGameObject("Crate");
  crate.transform().setPosition({0.0f, 1.0f, 0.0f});
  crate.addComponent<BoxCollider>();
  listen(crate);
  for (int i = 0; i < 40; ++i) {
    z.transform().translate({0.2f, 0.0f, 0.0f}, false);
    steps(1);
  }
  EXPECT_EQ(count("Crate enter Sweep"), 1);
  EXPECT_EQ(count("Crate exit Sweep"), 1);
}

TEST_F(ContactsTest, CollisionOfAChildColliderReachesTheRigidbodyObjectToo) {
  GameObject& g = ground(0.0f);
  GameObject& car = world.createGameObject("Car");
  car.transform().setPosition({0.0f, 2.0f, 0.0f});
  Rigidbody* rb = car.addComponent<Rigidbody>();
  GameObject& body = world.createGameObject("Body", &car);
  body.addComponent<BoxCollider>()->setSize({2.0f, 0.5f, 1.0f});
  listen(car);
  listen(body);
  ContactLog& floor = listen(g);
  steps(100);
  EXPECT_EQ(lines, (std::vector<std::string>{"Body collide Ground", "Car collide Ground",
                                             "Ground collide Body"}));
  // The log line names the collider's object, Body, but Collision::gameObject is the one with the
  // rigidbody. A listener that wants the part that was hit has to go through `collider`.
  EXPECT_EQ(floor.last.gameObject, &car) << "the other side's rigidbody object";
  EXPECT_EQ(floor.last.collider, body.getComponent<BoxCollider>());
  EXPECT_EQ(floor.last.rigidbody, rb);
}

TEST_F(ContactsTest, SceneSwitchFromInsideAReportStopsTheRest) {
  // Lets only the first report switch the scene. A hears its exit while the old scene is being
  // taken down, and without the flag that report would start another load from inside the first.
  bool switched = false;
  world.addScene("Yard", [this, &switched](World& w, Scene&, std::string&) {
    GameObject& z = w.createGameObject("Zone");
    auto* box = z.addComponent<BoxCollider>();
    box->setSize({4.0f, 4.0f, 4.0f});
    box->setTrigger(true);
    // All three sit at the origin inside the zone, so reports for B and C are still due when A's
    // first one switches the scene.
    for (const char* name : {"A", "B", "C"}) {
      GameObject& o = w.createGameObject(name);
      o.addComponent<SphereCollider>()->setRadius(0.2f);
      o.addComponent<Rigidbody>()->setUseGravity(false);
      auto* log = o.addComponent<ContactLog>();
      log->lines = &lines;
      log->react = [&w, &switched](const std::string&, Collider&) {
        if (switched) return;
        switched = true;
        std::string error;
        w.loadSceneNow("Empty", error);
      };
    }
    return true;
  });
  world.addScene("Empty", [](World&, Scene&, std::string&) { return true; });
  std::string error;
  ASSERT_TRUE(world.loadSceneNow("Yard", error)) << error;
  steps(3);
  // The zone goes first: A, still there for a moment, hears its overlap end; nobody else hears
  // anything.
  EXPECT_EQ(lines, (std::vector<std::string>{"A enter Zone", "A exit Zone"}));
  // The bodies of the old scene are gone as well, not merely silent.
  EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST(PhysicsLifetime, PhysicsWorldGoneFirstLeavesComponentsInert) {
  Log::setEchoToStderr(false);
  World world;
  // Held by pointer so that it can be destroyed before the world, which locals declared in this
  // order would not do by themselves.
  auto physics = std::make_unique<PhysicsWorld>(world);
  GameObject& o = world.createGameObject("Crate");
  o.addComponent<BoxCollider>();
  Rigidbody* rb = o.addComponent<Rigidbody>();
  for (int i = 0; i < 5; ++i) world.step(kStep);
  // Shows that the physics did move the crate; without that, standing still later would prove
  // nothing.
  ASSERT_LT(o.transform().position().y, 0.0f);
  physics.reset();
  // The component must drop its pointer when the physics goes, or the calls below would reach
  // freed memory.
  EXPECT_EQ(rb->physicsWorld(), nullptr);
  const glm::vec3 at = o.transform().position();
  for (int i = 0; i < 5; ++i) world.step(kStep);
  EXPECT_EQ(o.transform().position(), at);
  // Nothing is checked from here on: switching off and on and being destroyed normally involve the
  // physics, and they have to run through without it.
  o.setActive(false);
  o.setActive(true);
  world.destroy(o);
  world.step(kStep);
}

}  // namespace
}  // namespace dq::test
