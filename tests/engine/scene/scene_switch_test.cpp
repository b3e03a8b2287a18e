// Scene list, loads (immediate, background, refused), persistence and the quit sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

// Shared by all components and tests here, in the order things happened. SetUp clears it before
// loading Menu, so a test that doesn't clear it again finds menuObj's awake first.
std::vector<std::string> gEvents;

class Probe : public Component {
 public:
  void awake() override { gEvents.push_back(gameObject().name() + ".awake"); }
  void start() override { gEvents.push_back(gameObject().name() + ".start"); }
  void onDestroy() override {
    // The suffix records whether the world was already quitting at the moment of the call,
    // something a check made after shutdown could not tell.
    gEvents.push_back(gameObject().name() + (world().isQuitting() ? ".destroy(quitting)" : ".destroy"));
  }
};

// Looks for another object from its destruction step and records what it saw.
class Looker : public Component {
 public:
  // Name searched for at destruction. Tests set it after the add, which is early enough because
  // only onDestroy reads it.
  std::string target;
  void onDestroy() override {
    gEvents.push_back(gameObject().name() + (world().find(target) ? " sees " : " misses ") + target);
  }
};

// Leaves an object behind from its destruction step.
class Litterer : public Component {
 public:
  // The new object is made while the unload is under way, so it belongs to neither the objects
  // being destroyed at the start nor the scene to come.
  void onDestroy() override { world().createGameObject("litter").addComponent<Probe>(); }
};

// Makes a scene builder that adds one recording object and reports success. The name is captured
// by value because the world keeps the builder and runs it long after this call has returned.
SceneBuilder sceneWith(std::string objectName) {
  return [objectName](World& w, Scene&, std::string&) {
    w.createGameObject(objectName).addComponent<Probe>();
    return true;
  };
}

class SceneSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    world.addScene("Menu", sceneWith("menuObj"));
    world.addScene("Level", sceneWith("levelObj"));
    // Fails halfway, after an object already exists, so a refused load has something to clean up.
    world.addScene("Broken", [](World& w, Scene&, std::string& err) {
      w.createGameObject("half").addComponent<Probe>();
      err = "Broken.json: /half: bad setting";
      return false;
    });
    // Loads Menu at once, without a frame, so every test begins with it active and menuObj awake
    // but not yet started.
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("Menu", err)) << err;
  }
  World world;
};

TEST_F(SceneSwitchTest, LoadTakesEffectNextFrameAndKeepsPersistentObjects) {
  EXPECT_EQ(world.scenes().sceneIndex("Menu"), 0);
  auto& keeper = world.createGameObject("keeper");
  keeper.addComponent<Probe>();
  world.dontDestroyOnLoad(keeper);
  // Lets menuObj and keeper run their start now, so the events recorded after the clear come from
  // the switch alone.
  world.step(0.016);
  gEvents.clear();
  ASSERT_TRUE(world.loadScene("Level"));
  EXPECT_EQ(world.activeScene()->name(), "Menu") << "the switch waits for the next frame";
  world.step(0.016);
  EXPECT_EQ(world.activeScene()->name(), "Level");
  // The new scene is built early enough to start in the same frame. The keeper is missing from the
  // list because it is neither destroyed nor awoken again.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"menuObj.destroy", "levelObj.awake", "levelObj.start"}));
  EXPECT_NE(world.findByPath("/keeper"), nullptr);
  EXPECT_EQ(world.find("menuObj"), nullptr);
  EXPECT_FALSE(world.loadScene("Nowhere"));
  EXPECT_TRUE(world.loadScene(0));
}

TEST_F(SceneSwitchTest, BackgroundLoadSwitchesAtLeastOneFrameLater) {
  auto op = world.loadSceneAsync("Level");
  // The first frame leaves Menu in place; the switch comes with the second.
  world.step(0.016);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world.activeScene()->name(), "Menu");
  world.step(0.016);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(world.activeScene()->name(), "Level");
}

TEST_F(SceneSwitchTest, SwitchKeepsWhatHangsOffPersistentObjectsAndNothingElse) {
  auto& keeper = world.createGameObject("keeper");
  world.dontDestroyOnLoad(keeper);
  auto& kept = world.createGameObject("kept", &keeper);
  auto& adopted = world.createGameObject("adopted");  // a scene object moved under the keeper
  adopted.addComponent<Probe>();
  // What decides is the root an object hangs under at the time of the switch, not where it was
  // made: adopted now survives through kept, and left below goes with host.
  adopted.setParent(&kept);
  auto& host = world.createGameObject("host");
  auto& left = world.createGameObject("left", &keeper);  // a keeper's child moved into the scene
  left.addComponent<Probe>();
  left.setParent(&host);
  host.addComponent<Looker>()->target = "keeper";
  world.createGameObject("litterer").addComponent<Litterer>();
  world.step(0.016);
  gEvents.clear();

  world.loadScene("Level");
  world.step(0.016);
  EXPECT_EQ(world.activeScene()->name(), "Level");
  EXPECT_NE(world.findByPath("/keeper/kept/adopted"), nullptr);
  EXPECT_EQ(world.find("left"), nullptr);
  EXPECT_EQ(world.find("litter"), nullptr) << "what a destruction step leaves behind goes with the scene";
  // Children go before their parent, so left precedes host. The persistent keeper can still be
  // found during the unload, and litter awakes and is destroyed before anything of Level appears.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"menuObj.destroy", "left.destroy", "host sees keeper", "litter.awake",
                                               "litter.destroy", "levelObj.awake", "levelObj.start"}));
  EXPECT_EQ(world.activeScene()->roots().size(), 1u);
  EXPECT_EQ(world.scenes().persistentScene().roots(), (std::vector<GameObject*>{&keeper}));
  EXPECT_EQ(world.objectCount(), 4u);  // keeper, kept, adopted, levelObj
}

TEST_F(SceneSwitchTest, DuringAnUnloadTheOldScenesRootsAreNoLongerFound) {
  auto& a = world.createGameObject("a");
  a.addComponent<Looker>()->target = "b";
  world.createGameObject("b").addComponent<Looker>()->target = "a";
  world.step(0.016);
  gEvents.clear();
  world.loadScene("Level");
  world.step(0.016);
  // The first event is menuObj's destruction, so the two of interest follow it. a goes before b
  // and still misses it, so roots drop out of the search before the first destruction step, not
  // one by one.
  EXPECT_EQ(std::vector<std::string>(gEvents.begin() + 1, gEvents.begin() + 3),
            (std::vector<std::string>{"a misses b", "b misses a"}));
}

TEST_F(SceneSwitchTest, BackgroundLoadReportsProgressUntilItSwitches) {
  world.step(0.016);
  auto op = world.loadSceneAsync("Level");
  EXPECT_FALSE(op->isDone);
  struct Frame {
    float progress;
    bool done;
    const char* active;
  };
  // One row for each frame after the request: progress waits at 0.9 while Menu is active, reaches
  // 1 with the switch, and stays there.
  const Frame frames[] = {{0.9f, false, "Menu"}, {1.0f, true, "Level"}, {1.0f, true, "Level"}};
  for (size_t i = 0; i < std::size(frames); ++i) {
    world.step(0.016);
    EXPECT_FLOAT_EQ(op->progress, frames[i].progress) << "frame " << i;
    EXPECT_EQ(op->isDone, frames[i].done) << "frame " << i;
    EXPECT_EQ(world.activeScene()->name(), frames[i].active) << "frame " << i;
  }
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "levelObj.awake"), 1) << "built once";

  // An unknown scene is done at once and changes nothing; a load asked for meanwhile goes first.
  Log::setEchoToStderr(false);
  EXPECT_TRUE(world.loadSceneAsync("Nowhere")->isDone);
  Log::setEchoToStderr(true);
  auto back = world.loadSceneAsync("Menu");
  // Asked for second but served first: the next frame goes to Level, and the background load of
  // Menu completes one frame later.
  world.loadScene("Level");
  world.step(0.016);
  EXPECT_FALSE(back->isDone);
  world.step(0.016);
  EXPECT_TRUE(back->isDone);
  EXPECT_EQ(world.activeScene()->name(), "Menu");
}

TEST_F(SceneSwitchTest, RefusedLoadLeavesTheOldSceneRunning) {
  const size_t before = world.objectCount();
  world.loadScene("Broken");
  Log::setEchoToStderr(false);
  // The builder runs and fails inside this step. Its error text becomes lastLoadError, and the
  // half-built object is gone again by the end.
  world.step(0.016);
  Log::setEchoToStderr(true);
  EXPECT_EQ(world.activeScene()->name(), "Menu");
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_EQ(world.lastLoadError(), "Broken.json: /half: bad setting");
  // Elsewhere an add to an active object awakes it at once. During a load that has to wait until
  // the builder succeeds, or this count would be 1.
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "half.awake"), 0) << "nothing of it ever ran";
}

TEST_F(SceneSwitchTest, QuitSequenceSetsQuittingBeforeDestructionSteps) {
  // One persistent object and one from the scene, to show that shutdown reaches both kinds with
  // the quitting flag already set.
  world.dontDestroyOnLoad(world.createGameObject("keeper"));
  world.findByPath("/keeper")->addComponent<Probe>();
  world.step(0.016);
  world.shutdown();
  EXPECT_TRUE(world.isQuitting());
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "menuObj.destroy(quitting)"), gEvents.end());
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "keeper.destroy(quitting)"), gEvents.end());
  EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
}  // namespace dq
