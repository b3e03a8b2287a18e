// GameManager1's properties and the balance kept under "Points".
#include "game/core/game_manager1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "engine/prefs/pref_store.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"
#include "game/game_components.h"

namespace game {
namespace {

// Checks how GameManager1 divides its state between memory and the preference store: volume and
// restart go through to the store on each access, while points, total and coins live in the object
// and meet the "Points" key only on a load or a save. Each test gets its manager from
// managerWithStoredPoints, which prepares the store first because the balance is loaded when the
// manager is created. Several tests then write to the store directly, behind the manager's back,
// to show which operations read or write it. The registered instance is static, so it is reset
// around every test.
class GameManager1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager1::resetForTests();
    // Has to happen before the first Instance call, since the new manager reads its balance from
    // these preferences.
    world.setPrefs(store.get());
  }
  void TearDown() override { GameManager1::resetForTests(); }

  // A manager registered with "Points" stored as `points` (absent when negative).
  GameManager1& managerWithStoredPoints(int points) {
    // Stored before the manager exists. Written after the next line, the value would go unnoticed
    // until an explicit load.
    if (points >= 0) store->setInt("Points", points);
    GameManager1* gm = GameManager1::Instance(world);
    EXPECT_NE(gm, nullptr);
    return *gm;
  }

  // Declared before the World so that it is destroyed after it; the World still uses the store
  // while shutting down.
  std::unique_ptr<dq::PrefStore> store = dq::PrefStore::inMemory();
  dq::World world;
};

TEST_F(GameManager1Test, VolumeAndRestartDefaultToOneWithoutWritingThenStoreWrites) {
  GameManager1& gm = managerWithStoredPoints(-1);
  // Pointers to the getter and setter let both properties run through the same checks.
  struct Case {
    const char* key;
    float (GameManager1::*get)();
    void (GameManager1::*set)(float);
  };
  for (const Case& c : {Case{"SoundVolume", &GameManager1::Volume, &GameManager1::setVolume},
                        Case{"Restart", &GameManager1::Restart, &GameManager1::setRestart}}) {
    SCOPED_TRACE(c.key);
    EXPECT_FLOAT_EQ((gm.*c.get)(), 1.0f);
    EXPECT_FALSE(store->hasKey(c.key)) << "reading the default writes nothing";
    (gm.*c.set)(0.25f);
    EXPECT_FLOAT_EQ(store->getFloat(c.key, -1.0f), 0.25f);
    // Changes the key without the setter, so a manager that kept its own copy would still answer
    // 0.25.
    store->setFloat(c.key, 0.75f);
    EXPECT_FLOAT_EQ((gm.*c.get)(), 0.75f) << "every read goes to the store";
  }
}

// Starts with total and coins at 80. Setting 50 or 80 does not exceed the total, so the marker 999
// survives in the store. Setting 120 raises the total to 120 and triggers a save, which replaces
// 999 with the coins, still 80.
TEST_F(GameManager1Test, PointsAboveTotalRaiseItAndSaveCoinsOtherwiseStoreNothing) {
  GameManager1& gm = managerWithStoredPoints(80);
  ASSERT_EQ(gm.TotalPoints(), 80);
  ASSERT_EQ(gm.Coins(), 80);
  store->setInt("Points", 999);  // shows whether the next write stores anything

  gm.setPoints(50);
  EXPECT_EQ(gm.Points(), 50);
  EXPECT_EQ(gm.TotalPoints(), 80);
  EXPECT_EQ(store->getInt("Points"), 999);

  gm.setPoints(80);
  EXPECT_EQ(gm.TotalPoints(), 80);
  EXPECT_EQ(store->getInt("Points"), 999) << "only a value greater than TotalPoints saves";

  gm.setPoints(120);
  EXPECT_EQ(gm.Points(), 120);
  EXPECT_EQ(gm.TotalPoints(), 120);
  EXPECT_EQ(store->getInt("Points"), 80) << "the save stores Coins, not Points";
  EXPECT_EQ(gm.Coins(), 80);
}

TEST_F(GameManager1Test, CoinsWriteStoresAtOnceAndLoadGivesBothTheStoredBalance) {
  GameManager1& gm = managerWithStoredPoints(-1);
  gm.setCoins(300);
  EXPECT_EQ(store->getInt("Points"), 300) << "visible before the end-of-frame commit";
  // The coins setter leaves the total alone; only the load below brings the two together.
  EXPECT_EQ(gm.TotalPoints(), 0);
  gm.LoadPoints_Coins();
  EXPECT_EQ(gm.Coins(), 300);
  EXPECT_EQ(gm.TotalPoints(), 300);

  gm.setCoins(-20);
  EXPECT_EQ(store->getInt("Points"), -20) << "no range check";
  EXPECT_EQ(gm.Coins(), -20);
}

TEST_F(GameManager1Test, ARewardWrittenToTheStoreIsSeenOnlyAfterTheNextLoad) {
  GameManager1& gm = managerWithStoredPoints(100);
  store->setInt("Points", store->getInt("Points") + 200);  // what level completion does
  EXPECT_EQ(gm.Coins(), 100);
  gm.LoadPoints_Coins();
  EXPECT_EQ(gm.Coins(), 300);
  EXPECT_EQ(gm.TotalPoints(), 300);
}

// Points of 90 exceed the total of 0 and raise it to 90, while coins stay at 70. With the key
// gone, the load must neither zero these values nor write the key back.
TEST_F(GameManager1Test, LoadWithTheKeyAbsentKeepsTheCurrentValues) {
  GameManager1& gm = managerWithStoredPoints(-1);
  gm.setCoins(70);
  gm.setPoints(90);
  store->deleteAll();
  gm.LoadPoints_Coins();
  EXPECT_EQ(gm.Coins(), 70);
  EXPECT_EQ(gm.TotalPoints(), 90);
  EXPECT_FALSE(store->hasKey("Points"));
}

TEST_F(GameManager1Test, ReflectedByNameForTheAutomationHost) {
  // Fills the global registry, which the lookup by name on the next line depends on.
  registerGameComponents();
  const dq::ClassInfo* cls = dq::ClassRegistry::global().find("GameManager1");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls, &dq::classOf<GameManager1>());
  GameManager1& gm = managerWithStoredPoints(40);
  dq::Component* self = &gm;

  std::string err;
  ASSERT_NE(cls->field("Coins"), nullptr);
  EXPECT_EQ(std::get<int>(cls->field("Coins")->get(self).v), 40);
  ASSERT_TRUE(cls->field("Coins")->set(self, dq::Value(15), err)) << err;
  EXPECT_EQ(store->getInt("Points"), 15) << "the property's setter runs";
  ASSERT_NE(cls->field("TotalPoints"), nullptr);
  // An empty setter function is how a read-only property shows itself, so callers must test it
  // before calling.
  EXPECT_FALSE(cls->field("TotalPoints")->set) << "read-only";
  for (const char* name : {"Volume", "Restart", "Points"}) {
    ASSERT_NE(cls->field(name), nullptr) << name;
    EXPECT_TRUE(cls->field(name)->set) << name;
  }

  store->setInt("Points", 60);
  ASSERT_TRUE(world.callMethod(gm, "LoadPoints_Coins", {}, err)) << err;
  EXPECT_EQ(gm.Coins(), 60);
  // Zero is not above the total of 60, so this changes the points without saving.
  gm.setPoints(0);
  ASSERT_NE(cls->method("SavePoints_Coins"), nullptr);
  // A marker that the save must overwrite with the coins, 60, which proves that the call by name
  // reached the method.
  store->setInt("Points", 1);
  ASSERT_TRUE(world.callMethod(gm, "SavePoints_Coins", {}, err)) << err;
  EXPECT_EQ(store->getInt("Points"), 60);
}

}  // namespace
}  // namespace game
