// The contact tracker on its own, fed touches by hand step after step: what begins, lasts and
// ends, in which order the reports go out, and sides that go away between steps.
#include "engine/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/physics/physics_body.h"
#include "tests/engine/physics/physics_test_support.h"

namespace dq::test {
namespace {

// One manifold's touch by body name: `first` is the body Bullet lists as body 0.
struct T {
  std::string first;
  std::string second;
  float distance;
  int indexFirst = 0;
  int indexSecond = 0;
};
using Step = std::vector<T>;
using Lines = std::vector<std::string>;

// Four bodies made in this order: Zone (a trigger), Ball, Wall, Gate (a trigger); the world never
// steps its physics, so only the tracker under test reports. They stand far apart.
class ContactTrackerTest : public PhysicsTest {
 protected:
  ContactTrackerTest() {
    for (auto [name, trigger] :
         {std::pair{"Zone", true}, {"Ball", false}, {"Wall", false}, {"Gate", true}})
      add(name, trigger);
  }

  void add(const std::string& name, bool trigger) {
    GameObject& o = world.createGameObject(name);
    o.transform().setPosition({float(bodies.size()) * 100.0f, 0.0f, 0.0f});
    auto* c = o.addComponent<BoxCollider>();
    c->setTrigger(trigger);
    logs[name] = &listen(o);
    objects[name] = &o;
    auto& b = bodies[name];
    b = std::make_unique<PhysicsBody>();
    b->order = ++orders;
    b->trigger = trigger;
    b->object = &o;
    b->own = c;
    b->children = {c};
  }

  /// One step's touches through `t`; returns what was heard.
  Lines step(const Step& touches, ContactTracker* t = nullptr) {
    std::vector<ContactTracker::Touch> list;
    for (const T& in : touches) {
      ContactTracker::Touch touch;
      touch.a = bodies.at(in.first).get();
      touch.b = bodies.at(in.second).get();
      touch.distance = in.distance;
      touch.indexA = in.indexFirst;
      touch.indexB = in.indexSecond;
      list.push_back(touch);
    }
    ContactTracker& used = t ? *t : tracker;
    lines.clear();
    used.update(list);
    used.deliver();
    return lines;
  }

  Collider& collider(const std::string& name) { return *bodies.at(name)->children.front(); }

  std::map<std::string, std::unique_ptr<PhysicsBody>> bodies;
  std::map<std::string, GameObject*> objects;
  std::map<std::string, ContactLog*> logs;
  uint64_t orders = 0;
  ContactTracker tracker{world, physics};
};

TEST_F(ContactTrackerTest, PairsAcrossStepsReportWhatBeganLastedAndEnded) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<Lines> expected;  // per step
  };
  const std::vector<Case> cases = {
      {"a trigger enters once, stays, exits once",
       {{{"Ball", "Zone", -0.1f}}, {{"Zone", "Ball", -0.1f}}, {}, {}},
       {{"Zone enter Ball", "Ball enter Zone"},
        {"Zone stay Ball", "Ball stay Zone"},
        {"Zone exit Ball", "Ball exit Zone"},
        {}}},
      {"a trigger near but apart overlaps nothing",
       {{{"Zone", "Ball", 0.01f}}, {{"Zone", "Ball", -0.01f}}, {{"Zone", "Ball", 0.01f}}},
       {{}, {"Zone enter Ball", "Ball enter Zone"}, {"Zone exit Ball", "Ball exit Zone"}}},
      {"a solid touch reports once while the manifold lasts and again after it parted",
       {{{"Ball", "Wall", 0.02f}},
        {{"Wall", "Ball", -0.01f}},
        {{"Ball", "Wall", 0.02f}},
        {{"Ball", "Wall", -0.01f}},
        {},
        {{"Ball", "Wall", -0.01f}}},
       {{},
        {"Ball collide Wall", "Wall collide Ball"},
        {},
        {},
        {},
        {"Ball collide Wall", "Wall collide Ball"}}},
      {"triggers before collisions, pairs by body order, ends merged in at their place",
       {{{"Wall", "Ball", -0.1f}, {"Gate", "Ball", -0.1f}, {"Ball", "Zone", -0.1f}},
        {{"Ball", "Wall", -0.1f}, {"Ball", "Gate", -0.1f}}},
       {{"Zone enter Ball", "Ball enter Zone", "Ball enter Gate", "Gate enter Ball",
         "Ball collide Wall", "Wall collide Ball"},
        {"Zone exit Ball", "Ball exit Zone", "Ball stay Gate", "Gate stay Ball"}}},
      {"several manifolds of one pair count once",
       {{{"Zone", "Ball", -0.1f}, {"Ball", "Zone", -0.3f}}, {{"Zone", "Ball", -0.2f}}},
       {{"Zone enter Ball", "Ball enter Zone"}, {"Zone stay Ball", "Ball stay Zone"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactTracker fresh{world, physics};
    ASSERT_EQ(c.steps.size(), c.expected.size());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      EXPECT_EQ(step(c.steps[i], &fresh), c.expected[i]);
    }
  }
}

TEST_F(ContactTrackerTest, CollisionNamesThePointAndTheNormalTowardEachSide) {
  ContactTracker::Touch touch;
  touch.a = bodies.at("Wall").get();  // Bullet lists the wall first: its normal points to it
  touch.b = bodies.at("Ball").get();
  touch.distance = -0.01f;
  touch.point = btVector3(1, 2, 3);
  touch.normal = btVector3(0, 2, 0);
  std::vector<ContactTracker::Touch> list{touch};
  tracker.update(list);
  tracker.deliver();
  ASSERT_EQ(lines, (Lines{"Ball collide Wall", "Wall collide Ball"}));
  const Collision& ball = logs.at("Ball")->last;
  EXPECT_EQ(ball.point, glm::vec3(1, 2, 3));
  EXPECT_EQ(ball.normal, glm::vec3(0, -1, 0)) << "unit length, toward the ball";
  EXPECT_EQ(logs.at("Wall")->last.normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(ball.gameObject, objects.at("Wall"));
}

TEST_F(ContactTrackerTest, SideThatLeavesEndsItsOverlapsAtOnceAndOnlyOnce) {
  step({{"Zone", "Ball", -0.1f}, {"Ball", "Gate", -0.1f}, {"Ball", "Wall", -0.1f}});
  ASSERT_EQ(tracker.pairCount(), 3u);
  lines.clear();
  tracker.endPairsOf(collider("Ball"));
  EXPECT_EQ(lines, (Lines{"Zone exit Ball", "Gate exit Ball"}))
      << "the ball hears nothing, a solid touch ends quietly";
  EXPECT_EQ(tracker.pairCount(), 0u);
  EXPECT_EQ(step({}), Lines{}) << "no second exit when the touches are gone";
  // Back in: a fresh enter, even for a touch that had lasted all along.
  EXPECT_EQ(step({{"Zone", "Ball", -0.1f}}), (Lines{"Zone enter Ball", "Ball enter Zone"}));

  // Dropped quietly, as for a collider being destroyed: no reports now or later.
  tracker.forget(collider("Zone"));
  EXPECT_EQ(tracker.pairCount(), 0u);
  EXPECT_EQ(step({}), Lines{});
}

TEST_F(ContactTrackerTest, SideDestroyedBetweenStepsEndsItsPairsWithoutReports) {
  step({{"Zone", "Ball", -0.1f}, {"Ball", "Wall", -0.1f}, {"Ball", "Gate", -0.1f}});
  world.destroy(*objects.at("Ball"));
  world.step(0.0);  // the end of the frame frees it; no physics step runs
  // The zone and the gate are told by the physics the ball was in, not by this tracker; here
  // nobody may hear of a side that is gone.
  EXPECT_EQ(step({{"Zone", "Gate", -0.1f}}), (Lines{"Zone enter Gate", "Gate enter Zone"}));
  EXPECT_EQ(tracker.pairCount(), 1u);
}

}  // namespace
}  // namespace dq::test
