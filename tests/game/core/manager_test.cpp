// Manager: one process-wide level state that survives scene loads, reachable by field name.
#include "game/core/manager.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"

namespace game {
namespace {

// Manager is process-wide: put back what a test changed so other tests see a clean level state.
class ManagerTest : public ::testing::Test {
 protected:
  // Restores just the fields the tests below write. A test that changes another field has to add
  // it here, because no World teardown clears this object.
  void TearDown() override {
    Manager& m = *Manager::Instance();
    m.enemyKilled = 0;
    m.fromTyre = false;
    m.pause = false;
  }
};

TEST_F(ManagerTest, EveryReadReturnsTheSameObject) {
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Manager::Instance(), m);
}

TEST_F(ManagerTest, ValuesSurviveASceneLoad) {
  dq::World world;
  // A scene builder reports success by returning true; this one leaves the scene empty.
  world.addScene("Garage", [](dq::World&, dq::Scene&, std::string&) { return true; });
  world.addScene("GamePlay", [](dq::World& w, dq::Scene&, std::string&) {
    w.createGameObject("level");
    return true;
  });
  std::string err;
  ASSERT_TRUE(world.loadSceneNow("Garage", err)) << err;
  Manager::Instance()->enemyKilled = 7;
  Manager::Instance()->fromTyre = true;  // a garage request waiting for the orbit camera
  // Unlike loadSceneNow, this only requests the load. The switch happens in the following step, so
  // the checks have to come after it.
  ASSERT_TRUE(world.loadScene("GamePlay"));
  world.step(0.02);
  // Confirms that the scene really changed; otherwise the surviving values would prove nothing.
  ASSERT_EQ(world.activeScene()->name(), "GamePlay");
  EXPECT_EQ(Manager::Instance()->enemyKilled, 7);
  EXPECT_TRUE(Manager::Instance()->fromTyre);
}

TEST_F(ManagerTest, FieldsAreReflectedByTheirNamesInDeclarationOrder) {
  const dq::ClassInfo& cls = dq::classOf<Manager>();
  EXPECT_EQ(cls.name(), "Manager");
  // Manager is a plain object outside any scene, which is why loading one cannot destroy it.
  EXPECT_FALSE(cls.isComponent());
  std::vector<std::string> names;
  // Collected in the order the class reports them, so reordering, renaming or adding a reflected
  // field fails the comparison below.
  for (const dq::FieldInfo* f : cls.allFields()) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"levelComplete", "pause", "gameOver", "fromTyre",
                                             "fromPaint", "fromTyreRot", "fromPaintRot", "isFly",
                                             "enemyKilled", "totalEnemy", "bodyMainColor"}));

  Manager* m = Manager::Instance();
  std::string err;
  // The setter works on the live object through its pointer, so the direct member read that
  // follows sees the new value.
  ASSERT_TRUE(cls.field("enemyKilled")->set(m, dq::Value(5), err)) << err;
  EXPECT_EQ(m->enemyKilled, 5);
  EXPECT_EQ(std::get<int>(cls.field("enemyKilled")->get(m).v), 5);
  ASSERT_TRUE(cls.field("pause")->set(m, dq::Value(true), err)) << err;
  EXPECT_TRUE(m->pause);
  // Text is not converted to a bool: the setter returns false and leaves the reason in err.
  EXPECT_FALSE(cls.field("pause")->set(m, dq::Value("yes"), err))
      << "a value of the wrong kind is refused";
  EXPECT_EQ(std::get<glm::vec4>(cls.field("bodyMainColor")->get(m).v), glm::vec4(0.0f))
      << "nothing writes it";
}

}  // namespace
}  // namespace game
