// Moving objects in the tree: the enabled and disabled steps a move owes, the scene a moved subtree
// belongs to, and moves that race with the destruction of a parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "engine/script/routine.h"

namespace dq {
namespace {

// Checks what moving an object in the tree sets off, by logging component callbacks as text and
// comparing the exact sequence. Trackers append to this one global list, so the order across
// components and objects is visible, and clearing it after the set-up leaves just the steps of the
// moves under test. World::step drives the frame, which is also when a pending destruction takes
// effect. Parents, roots, active state and scenes are compared as well, so the tree and the
// callbacks must tell the same story.
std::vector<std::string> gSteps;

class Tracker : public Component {
 public:
  void awake() override { gSteps.push_back(name() + ".awake"); }
  void onEnable() override { gSteps.push_back(name() + ".enable"); }
  void onDisable() override {
    gSteps.push_back(name() + ".disable");
    if (onDisableMove) {
      // The hook is copied out and cleared before the call because the move it makes can disable
      // this component again; a hook still set would then run a second time.
      auto move = onDisableMove;
      onDisableMove = nullptr;
      move(*this);
    }
  }
  void onDestroy() override { gSteps.push_back(name() + ".destroy"); }
  // A label tells apart several trackers on one object: with label a on mover the log reads
  // "mover/a.disable", without one just "mover.disable".
  std::string name() const { return gameObject().name() + (label.empty() ? "" : "/" + label); }
  std::string label;
  void (*onDisableMove)(Tracker&) = nullptr;
};

class SceneTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { gSteps.clear(); }
  World world;
};

TEST_F(SceneTreeTest, ReparentingUnderAnInactiveParentAndBackRunsEachStepOnce) {
  auto& hidden = world.createGameObject("hidden");
  hidden.setActive(false);
  auto& shown = world.createGameObject("shown");
  auto& mover = world.createGameObject("mover");
  auto& grandchild = world.createGameObject("grandchild", &mover);
  mover.addComponent<Tracker>()->label = "a";
  mover.addComponent<Tracker>()->label = "b";
  Tracker* off = mover.addComponent<Tracker>();
  off->label = "off";
  // Disabled before the first frame, so it must add nothing to the rows below: a "mover/off" entry
  // would break the exact comparison.
  off->setEnabled(false);
  grandchild.addComponent<Tracker>();
  world.step(0.016);
  gSteps.clear();

  struct Move {
    GameObject* parent;
    std::vector<std::string> steps;
    bool activeAfter;
  };
  // The rows build on each other: each starts from the parent the row before left. Counting from
  // 0, row 2 makes mover a root and row 3 goes from root to shown, both active. The expected steps
  // list mover's components in the order they were added, then the grandchild's.
  const Move moves[] = {
      {&hidden, {"mover/a.disable", "mover/b.disable", "grandchild.disable"}, false},
      {&hidden, {}, false},  // same parent: nothing happens
      {nullptr, {"mover/a.enable", "mover/b.enable", "grandchild.enable"}, true},
      {&shown, {}, true},  // active to active: no step
      {&hidden, {"mover/a.disable", "mover/b.disable", "grandchild.disable"}, false},
      {&shown, {"mover/a.enable", "mover/b.enable", "grandchild.enable"}, true},
  };
  for (size_t i = 0; i < std::size(moves); ++i) {
    gSteps.clear();
    mover.setParent(moves[i].parent);
    EXPECT_EQ(gSteps, moves[i].steps) << "move " << i;
    EXPECT_EQ(mover.activeInHierarchy(), moves[i].activeAfter) << "move " << i;
    EXPECT_EQ(grandchild.activeInHierarchy(), moves[i].activeAfter) << "move " << i;
    EXPECT_EQ(mover.parent(), moves[i].parent) << "move " << i;
  }
  // The tree agrees with itself after all that: one place per object, the scene's roots in order.
  EXPECT_EQ(shown.children(), (std::vector<GameObject*>{&mover}));
  EXPECT_TRUE(hidden.children().empty());
  EXPECT_EQ(world.activeScene()->roots(), (std::vector<GameObject*>{&hidden, &shown}));
  EXPECT_EQ(world.find("shown/mover/grandchild"), &grandchild);
  EXPECT_FALSE(off->hasStarted()) << "the disabled one never ran";
  gSteps.clear();
  world.step(0.016);
  EXPECT_TRUE(gSteps.empty()) << "no step was left owed for the next frame";
}

TEST_F(SceneTreeTest, AnObjectFirstShownByAMoveAwakesThenAndStartsNextFrame) {
  auto& hidden = world.createGameObject("hidden");
  hidden.setActive(false);
  auto& late = world.createGameObject("late", &hidden);
  late.addComponent<Tracker>();
  EXPECT_TRUE(gSteps.empty()) << "an object under a hidden parent is not yet alive";
  late.setParent(nullptr);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"late.awake", "late.enable"}));
  late.setParent(&hidden);
  late.setParent(nullptr);
  // The log is not cleared between the checks, so this is the whole history: the second showing
  // adds an enable but no second awake.
  EXPECT_EQ(gSteps, (std::vector<std::string>{"late.awake", "late.enable", "late.disable", "late.enable"}));
}

TEST_F(SceneTreeTest, MovingUnderAHiddenParentStopsRoutines) {
  auto& hidden = world.createGameObject("hidden");
  hidden.setActive(false);
  auto& o = world.createGameObject("o");
  auto* c = o.addComponent<Tracker>();
  int ticks = 0;
  // The counter comes in as a parameter, not a capture: the coroutine keeps its parameters, while
  // the closure is a temporary that is gone once this statement ends, before the routine resumes.
  c->startRoutine([](int& count) -> Routine {
    for (;;) {
      ++count;
      co_await nextFrame();
    }
  }(ticks));
  world.step(0.016);
  const int before = ticks;
  ASSERT_GT(before, 0);
  // No frame runs between the two moves, so the routine must end on the hiding itself; by the next
  // step the object is already visible again.
  o.setParent(&hidden);
  o.setParent(nullptr);
  world.step(0.016);
  world.step(0.016);
  EXPECT_EQ(ticks, before) << "a stay under a hidden parent ends the object's routines";
}

TEST(SceneTree, ParentDestroyedWhileAChildIsMoved) {
  struct Case {
    const char* name;
    // What happens to the child between destroy(parent) and the end of the frame.
    void (*during)(GameObject& parent, GameObject& child, GameObject& other);
    bool childSurvives;
    std::vector<std::string> childSteps;
  };
  const Case cases[] = {
      {"moved away before the frame ends",
       [](GameObject&, GameObject& child, GameObject& other) { child.setParent(&other); },
       true,
       {}},
      {"moved away and back",
       [](GameObject& parent, GameObject& child, GameObject& other) {
         child.setParent(&other);
         child.setParent(&parent);
       },
       false,
       {"child.disable", "child.destroy"}},
      {"moves itself out in its disabled step",
       [](GameObject&, GameObject& child, GameObject&) {
         // Nothing moves yet: the hook fires when the step below disables the child as part of the
         // parent's destruction. The child must leave the doomed subtree from inside that
         // callback, and is then enabled as a root.
         child.getComponent<Tracker>()->onDisableMove = [](Tracker& s) { s.gameObject().setParent(nullptr); };
       },
       true,
       {"child.disable", "child.enable"}},
      {"left where it is",
       [](GameObject&, GameObject&, GameObject&) {},
       false,
       {"child.disable", "child.destroy"}},
  };
  for (const Case& k : cases) {
    World w;
    gSteps.clear();
    auto& parent = w.createGameObject("parent");
    auto& other = w.createGameObject("other");
    auto& child = w.createGameObject("child", &parent);
    parent.addComponent<Tracker>();
    child.addComponent<Tracker>();
    Ref<GameObject> childRef(&child);
    w.step(0.016);
    w.destroy(parent);
    k.during(parent, child, other);
    gSteps.clear();
    w.step(0.016);
    std::vector<std::string> childSteps;
    // parent carries a tracker too, so its steps are filtered out; rfind from position 0 is a
    // prefix test.
    for (auto& s : gSteps)
      if (s.rfind("child.", 0) == 0) childSteps.push_back(s);
    EXPECT_EQ(childSteps, k.childSteps) << k.name;
    EXPECT_EQ(w.findByPath("/parent"), nullptr) << k.name;
    // An ASSERT, since child is a plain reference that dangles if the object is gone: the lines
    // below may touch it only when the Ref shows it alive.
    ASSERT_EQ(childRef.get() != nullptr, k.childSurvives) << k.name;
    if (k.childSurvives) {
      EXPECT_TRUE(child.activeInHierarchy()) << k.name;
      EXPECT_EQ(child.root(), child.parent() ? &other : &child) << k.name;
      EXPECT_EQ(w.objectCount(), 2u) << k.name;
    } else {
      EXPECT_EQ(w.objectCount(), 1u) << k.name;
    }
  }
}

TEST_F(SceneTreeTest, AMovedSubtreeTakesTheSceneOfItsNewParent) {
  auto& keeper = world.createGameObject("keeper");
  world.dontDestroyOnLoad(keeper);
  auto& local = world.createGameObject("local");
  auto& branch = world.createGameObject("branch", &local);
  auto& leaf = world.createGameObject("leaf", &branch);
  Scene* level = world.activeScene();
  EXPECT_EQ(leaf.scene(), level);
  branch.setParent(&keeper);
  EXPECT_EQ(branch.scene(), &world.scenes().persistentScene());
  EXPECT_EQ(leaf.scene(), &world.scenes().persistentScene());
  branch.setParent(nullptr);
  EXPECT_EQ(leaf.scene(), &world.scenes().persistentScene()) << "a new root stays in the scene it was in";
  EXPECT_EQ(world.scenes().persistentScene().roots(), (std::vector<GameObject*>{&keeper, &branch}));
  // dontDestroyOnLoad on a child moves its whole hierarchy.
  auto& deep = world.createGameObject("deep", &local);
  world.dontDestroyOnLoad(deep);
  EXPECT_EQ(local.scene(), &world.scenes().persistentScene());
  EXPECT_EQ(deep.parent(), &local);
  // keeper left this scene at the start and local followed with deep, so no root remains.
  EXPECT_TRUE(level->roots().empty());
}

}  // namespace
}  // namespace dq
