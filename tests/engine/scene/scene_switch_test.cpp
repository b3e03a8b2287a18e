// Scene list, loads (immediate, background, refused), persistence and the quit sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

std::vector<std::string> gEvents;

class Probe : public Component {
 public:
  void awake() override { gEvents.push_back(gameObject().name() + ".awake"); }
  void start() override { gEvents.push_back(gameObject().name() + ".start"); }
  void onDestroy() override {
    gEvents.push_back(gameObject().name() + (world().isQuitting() ? ".destroy(quitting)" : ".destroy"));
  }
};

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
    world.addScene("Broken", [](World& w, Scene&, std::string& err) {
      w.createGameObject("half").addComponent<Probe>();
      err = "Broken.json: /half: bad setting";
      return false;
    });
    std::string err;
    ASSERT_TRUE(world.loadSceneNow("Menu", err)) << err;
  }
  World world;
};

TEST_F(SceneSwitchTest, LoadTakesEffectNextFrameAndKeepsPersistentObjects) {
  EXPECT_EQ(world.sceneIndex("Menu"), 0);
  auto& keeper = world.createGameObject("keeper");
  keeper.addComponent<Probe>();
  world.dontDestroyOnLoad(keeper);
  world.step(0.016);
  gEvents.clear();
  ASSERT_TRUE(world.loadScene("Level"));
  EXPECT_EQ(world.activeScene()->name(), "Menu") << "the switch waits for the next frame";
  world.step(0.016);
  EXPECT_EQ(world.activeScene()->name(), "Level");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"menuObj.destroy", "levelObj.awake", "levelObj.start"}));
  EXPECT_NE(world.findByPath("/keeper"), nullptr);
  EXPECT_EQ(world.find("menuObj"), nullptr);
  EXPECT_FALSE(world.loadScene("Nowhere"));
  EXPECT_TRUE(world.loadScene(0));
}

TEST_F(SceneSwitchTest, BackgroundLoadSwitchesAtLeastOneFrameLater) {
  auto op = world.loadSceneAsync("Level");
  world.step(0.016);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world.activeScene()->name(), "Menu");
  world.step(0.016);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(world.activeScene()->name(), "Level");
}

TEST_F(SceneSwitchTest, RefusedLoadLeavesTheOldSceneRunning) {
  const size_t before = world.objectCount();
  world.loadScene("Broken");
  Log::setEchoToStderr(false);
  world.step(0.016);
  Log::setEchoToStderr(true);
  EXPECT_EQ(world.activeScene()->name(), "Menu");
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_EQ(world.lastLoadError(), "Broken.json: /half: bad setting");
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "half.awake"), 0) << "nothing of it ever ran";
}

TEST_F(SceneSwitchTest, QuitSequenceSetsQuittingBeforeDestructionSteps) {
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
