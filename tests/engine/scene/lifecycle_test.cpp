// The order of lifecycle steps, seen through components that record their callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace dq {
namespace {

// One log for the whole process, in call order across components. The fixture clears it before
// each test, and tests clear it again to look at a single step.
std::vector<std::string> gCalls;

class Recorder : public Component {
 public:
  // Prefix that tells recorders apart in the log. A callback that runs inside addComponent still
  // sees the default "r", because a test can change the tag only after the add returns.
  std::string tag = "r";
  void awake() override { gCalls.push_back(tag + ".awake"); }
  void onEnable() override { gCalls.push_back(tag + ".onEnable"); }
  void start() override { gCalls.push_back(tag + ".start"); }
  void fixedUpdate() override { gCalls.push_back(tag + ".fixed"); }
  void update() override { gCalls.push_back(tag + ".update"); }
  void lateUpdate() override { gCalls.push_back(tag + ".late"); }
  void onGUI() override { gCalls.push_back(tag + ".gui"); }
  void onDisable() override { gCalls.push_back(tag + ".onDisable"); }
  void onDestroy() override { gCalls.push_back(tag + ".onDestroy"); }
};

// Only defines update: it must not sit in the other step lists.
class UpdateOnly : public Component {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

class Spawner : public Component {
 public:
  // Adds the child in the middle of the update step, and just once, so later frames show how that
  // one child catches up.
  void update() override {
    if (spawned) return;
    spawned = true;
    auto& o = world().createGameObject("child");
    o.addComponent<Recorder>();
  }
  bool spawned = false;
};

// Hears the application pause and records it with the frame it came in.
class PauseListener : public Component {
 public:
  // Pairs of the new pause state and the frame count at the time of the call.
  std::vector<std::pair<bool, int64_t>> heard;
  void update() override { gCalls.push_back("update"); }
  void onApplicationPause(bool paused) override {
    gCalls.push_back(paused ? "paused" : "resumed");
    heard.emplace_back(paused, time().frameCount);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls.clear(); }
  World world;
};

TEST(StepMask, OnlyOverriddenStepsAreListed) {
  EXPECT_EQ(stepMaskOf<UpdateOnly>(), 1u << uint8_t(Step::Update));
  // Recorder overrides nine callbacks but has only four bits set, so one-off callbacks such as
  // awake take no place in the mask.
  EXPECT_EQ(stepMaskOf<Recorder>(), 0b1111);
  EXPECT_EQ(stepMaskOf<Component>(), 0u);
}

TEST_F(LifecycleTest, OneFrameRunsStepsInOrder) {
  auto& o = world.createGameObject("a");
  o.addComponent<Recorder>();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.awake", "r.onEnable"}));  // inside the add
  gCalls.clear();
  // 0.02 seconds is just enough for one physics step, so each callback appears once.
  world.step(0.02);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late", "r.gui"}));
  gCalls.clear();
  world.destroy(o);
  EXPECT_TRUE(gCalls.empty()) << "destruction waits for the end of the frame";
  // No time passes, so there is no physics step. The doomed object still gets its frame steps, and
  // only then is it disabled and destroyed.
  world.step(0.0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.update", "r.late", "r.gui", "r.onDisable", "r.onDestroy"}));
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTime) {
  world.createGameObject("a").addComponent<Recorder>();
  auto countFixed = [] { return std::count(gCalls.begin(), gCalls.end(), "r.fixed"); };
  // Physics advances in slices of 0.02 seconds and unused time carries over: 0.01 gives no step,
  // another 0.01 completes the first, and 0.1 then gives 0.1 / 0.02 = 5.
  world.step(0.01);
  EXPECT_EQ(countFixed(), 0);
  world.step(0.01);
  EXPECT_EQ(countFixed(), 1);
  gCalls.clear();
  world.step(0.1);
  EXPECT_EQ(countFixed(), 5);
  gCalls.clear();
  world.setTimeScale(0);
  // A full second of real time scaled by 0 adds no game time, so no slice is ever filled.
  world.step(1.0);
  EXPECT_EQ(countFixed(), 0) << "time scale 0 stops physics";
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  auto& o = world.createGameObject("a");
  o.setActive(false);
  o.addComponent<Recorder>();
  EXPECT_TRUE(gCalls.empty());
  world.step(0.016);
  EXPECT_TRUE(gCalls.empty());
  // Activation runs awake and onEnable inside the call, without waiting for a frame. Turning the
  // object off again brings only onDisable.
  o.setActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.awake", "r.onEnable"}));
  gCalls.clear();
  o.setActive(false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.onDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenFirstEnabled) {
  auto& o = world.createGameObject("a");
  auto* r = o.addComponent<Recorder>();
  r->setEnabled(false);
  // Drops the awake, onEnable and onDisable already recorded by the add and the disabling.
  gCalls.clear();
  // The three steps in this test add up to 0.015 seconds, less than one physics slice, which is
  // why no "r.fixed" appears in the expected lists.
  world.step(0.005);
  EXPECT_TRUE(gCalls.empty()) << "no start and no frame steps while disabled";
  r->setEnabled(true);
  world.step(0.005);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.onEnable", "r.start", "r.update", "r.late", "r.gui"}));
  gCalls.clear();
  r->setEnabled(false);
  r->setEnabled(true);
  world.step(0.005);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.onDisable", "r.onEnable", "r.update", "r.late", "r.gui"}))
      << "start runs once per component";
}

TEST_F(LifecycleTest, ComponentsCreatedDuringAFrameStartNextFrame) {
  world.createGameObject("s").addComponent<Spawner>();
  // The child is added during the update step, so it awakes and is enabled at once. It gets
  // neither start nor the late and GUI steps of this frame; those wait for the next one.
  world.step(0.005);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.awake", "r.onEnable"}));
  gCalls.clear();
  world.step(0.005);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"r.start", "r.update", "r.late", "r.gui"}));
}

TEST_F(LifecycleTest, ParentsBeforeChildrenAndHierarchyActivity) {
  auto& parent = world.createGameObject("p");
  auto& child = world.createGameObject("c", &parent);
  parent.setActive(false);
  // Setting the tag after the add works here because the parent is inactive: awake has not run
  // yet, so the first recorded call already carries the new tag.
  parent.addComponent<Recorder>()->tag = "p";
  child.addComponent<Recorder>()->tag = "c";
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag stays true while the parent is off; only its activity in the hierarchy
  // changes.
  EXPECT_TRUE(child.activeSelf());
  parent.setActive(true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p.awake", "p.onEnable", "c.awake", "c.onEnable"}));
  gCalls.clear();
  world.destroy(parent);
  // This frame also records start and the frame steps of both objects, so the check looks at just
  // the last four calls.
  world.step(0.0);
  // Disabled steps parent first, destruction steps children first.
  std::vector<std::string> tail(gCalls.end() - 4, gCalls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"p.onDisable", "c.onDisable", "c.onDestroy", "p.onDestroy"}));
}

TEST_F(LifecycleTest, RefsReadAsNoneAfterDestruction) {
  auto& o = world.createGameObject("a");
  Ref<GameObject> ref(&o);
  Ref<UpdateOnly> cref(o.addComponent<UpdateOnly>());
  world.destroy(o);
  // Destruction is only queued at this point, so the reference still holds until the frame ends.
  // The component's reference then goes dead together with its object.
  EXPECT_TRUE(ref);
  world.step(0.0);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  auto& other = world.createGameObject("b");  // may reuse the slot: the old Ref must stay dead
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<GameObject>(&other));
}

TEST_F(LifecycleTest, SearchesByTypeTagNameAndPath) {
  auto& a = world.createGameObject("A");
  auto& b = world.createGameObject("B", &a);
  auto& c = world.createGameObject("C", &b);
  c.setTag("Player");
  auto* u = c.addComponent<UpdateOnly>();
  EXPECT_EQ(world.findObjectOfType<UpdateOnly>(), u);
  EXPECT_EQ(world.findWithTag("Player"), &c);
  EXPECT_EQ(world.find("C"), &c);
  EXPECT_EQ(world.find("/A/B/C"), &c);
  EXPECT_EQ(world.find("B/C"), &c);
  EXPECT_EQ(a.getComponentInChildren<UpdateOnly>(), u);
  // The search upwards begins at the object itself, since c is the one that holds the component.
  EXPECT_EQ(c.getComponentInParent<UpdateOnly>(), u);
  // Turning off the middle object hides c from the ordinary searches, though c's own flag is
  // untouched. Passing true to the type search includes inactive objects again.
  b.setActive(false);
  EXPECT_EQ(world.findObjectOfType<UpdateOnly>(), nullptr);
  EXPECT_EQ(world.findObjectOfType<UpdateOnly>(true), u);
  EXPECT_EQ(world.find("C"), nullptr);
  EXPECT_EQ(world.findByPath("/A/B/C"), &c) << "paths reach inactive objects";
}

TEST_F(LifecycleTest, UpdateListHoldsOnlyLiveComponents) {
  auto& o = world.createGameObject("a");
  auto* u = o.addComponent<UpdateOnly>();
  world.step(0.016);
  o.setActive(false);
  world.step(0.016);
  o.setActive(true);
  world.step(0.016);
  // Three frames ran, but the object was inactive in the middle one.
  EXPECT_EQ(u->updates, 2);
}


TEST_F(LifecycleTest, ApplicationPauseReachesLiveComponentsOncePerChangeAtTheNextInputStep) {
  auto& a = world.createGameObject("a");
  auto* listener = a.addComponent<PauseListener>();
  auto& hidden = world.createGameObject("hidden");
  auto* asleep = hidden.addComponent<PauseListener>();
  // Two listeners that must hear nothing: this one's object is inactive, and the next one's
  // component is disabled.
  hidden.setActive(false);
  auto& off = world.createGameObject("off");
  auto* disabled = off.addComponent<PauseListener>();
  disabled->setEnabled(false);
  world.step(0.02);

  world.setApplicationPaused(true);
  EXPECT_FALSE(world.applicationPaused()) << "told at the next frame, not at once";
  // Still a single change for the components: the expected calls hold one "paused" for both
  // requests.
  world.setApplicationPaused(true);  // a repeated event from the platform
  gCalls.clear();
  world.step(0.02);
  EXPECT_TRUE(world.applicationPaused());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"paused", "update"})) << "before the frame steps";
  world.step(0.02);
  // Lost and back within one frame: nothing changed for the components.
  world.setApplicationPaused(false);
  // Only the state standing when the frame begins counts, and it equals the one last told, so this
  // frame brings no call.
  world.setApplicationPaused(true);
  world.step(0.02);
  world.setApplicationPaused(false);
  world.step(0.02);
  // The frame count within the nth step is n: the pause came before the second step and the resume
  // before the fifth.
  EXPECT_EQ(listener->heard, (std::vector<std::pair<bool, int64_t>>{{true, 2}, {false, 5}}));
  EXPECT_TRUE(asleep->heard.empty());
  EXPECT_TRUE(disabled->heard.empty());
}

}  // namespace
}  // namespace dq
