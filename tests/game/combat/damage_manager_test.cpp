// Damage manager: hit points, the fire threshold, and the death of enemies, traffic and the player.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "game/combat/flight_on_dead.h"
#include "tests/game/combat/combat_test_support.h"

namespace game::test {
namespace {

/// Writes down every OnDead it hears.
class DeathRecorder : public FlightOnDead {
 public:
  // Holds one entry for each OnDead call, in call order, so both the number of deaths and the
  // killers can be checked.
  std::vector<std::string> calls;
  void OnDead(dq::GameObject* killer) override {
    // A killer may be null, as when ApplyDamage is given nullptr. It is written as "none", so such
    // a death still leaves an entry.
    calls.push_back(killer ? killer->name() : "none");
  }
  static void reflect(dq::ClassBuilder<DeathRecorder>& c) {
    c.name("DeathRecorder").base<FlightOnDead>();
  }
};

using DamageManagerTest = CombatTest;

// Each row gets its own car, because HPmax and the state of the fire are carried from hit to hit.
TEST_F(DamageManagerTest, HitPointsFallHitByHitAndFireStartsBelowHalf) {
  struct Case {
    int hp;
    std::vector<int> hits;
    std::vector<int> hpAfter;
    int fireFromHit;  // index of the first hit after which the fire burns, -1 never
  };
  // The fire starts when HP drops strictly below HPmax / 2 in whole numbers. For 75 that is 37:
  // the first hit leaves 37 and no fire, the second leaves 36 and lights it. The last row rises to
  // 150 without moving the threshold of 50, then falls to -50.
  const Case cases[] = {
      {100, {30, 30, 30, 30}, {70, 40, 10, -20}, 1},  // 40 is below 50; the fourth hit kills
      {75, {38, 1}, {37, 36}, 1},                     // the half of 75 is taken as 37
      {100, {0, 0}, {100, 100}, -1},                  // no damage, no fire, no death
      {100, {-50, 200}, {150, -50}, 1},               // healing is not capped
  };
  for (const Case& c : cases) {
    DamageManager& dm = vehicle("Car", "Enemy", {0, 0, 0}, c.hp);
    dq::GameObject& fireObject = world.createGameObject("Fire", &dm.gameObject());
    auto* fire = fireObject.addComponent<dq::ParticleSystem>();
    dm.OnFireParticle = fire;
    // The first run has to come before the hits: by its end HPmax holds the starting HP and the
    // fire is off.
    frames(1);
    EXPECT_EQ(dm.HPmax, c.hp);
    EXPECT_FALSE(fire->isPlaying()) << "stopped when the manager first runs";
    for (size_t i = 0; i < c.hits.size(); ++i) {
      dm.ApplyDamage(c.hits[i], nullptr);
      EXPECT_EQ(dm.HP, c.hpAfter[i]) << "hit " << i;
      // The first test keeps -1 meaning never; without it, every index would be at or above -1. A
      // burning fire also keeps playing through the killing hit.
      EXPECT_EQ(fire->isPlaying(), c.fireFromHit >= 0 && int(i) >= c.fireFromHit) << "hit " << i;
      EXPECT_EQ(dm.once, c.hpAfter[i] <= 0) << "hit " << i;
    }
    // A row that ends alive leaves its car in the world, so it is removed here, and the frame
    // completes the removal before the next car takes the same spot.
    world.destroy(dm.gameObject());
    frames(1);
  }
}

TEST_F(DamageManagerTest, AnEnemysDeathTellsItsDeathComponentLeavesAMovingWreckAndRemovesIt) {
  auto wreck = prefab("Wreck", R"({"name": "Wreck", "components": [
      {"class": "BoxCollider"}, {"class": "Rigidbody", "settings": {"mass": 50, "useGravity": false}}]})");
  DamageManager& dm = vehicle("EnemyCar", "Enemy", {5, 0, 10}, 50);
  dm.Effect = wreck;
  dm.transform().setEulerAngles({0, 30, 0});
  auto* death = dm.gameObject().addComponent<DeathRecorder>();
  dq::GameObject& bike = world.createGameObject("Bike");
  bike.setTag("Player");
  frames(1);
  dm.gameObject().getComponent<dq::Rigidbody>()->setVelocity({0, 0, 7});
  frames(1);
  // Taken while the car exists; it turns false once the object is gone, which a plain reference
  // could not show.
  dq::Ref<dq::GameObject> car(&dm.gameObject());
  const glm::vec3 diedAt = car->transform().position();
  // Exactly the remaining 50 points: reaching 0 is already death. The recorder, the retag and the
  // wreck all happen inside this call, so they are checked before any frame runs.
  dm.ApplyDamage(50, &bike);
  EXPECT_EQ(death->calls, std::vector<std::string>{"Bike"});
  EXPECT_EQ(car->tag(), "Untagged") << "no launcher looks for it any more";
  dq::GameObject* w = world.find("Wreck");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->transform().position(), diedAt);
  EXPECT_NEAR(w->transform().eulerAngles().y, 30.0f, 1e-3f);
  EXPECT_NEAR(w->getComponent<dq::Rigidbody>()->velocity().z, 7.0f, 1e-3f);
  // The manager can still be called here because its object goes only at the end of the frame. HP
  // stays 0 instead of falling to -10.
  dm.ApplyDamage(10, &bike);
  EXPECT_EQ(death->calls.size(), 1u) << "dead: further damage is ignored";
  EXPECT_EQ(dm.HP, 0);
  frames(2);
  EXPECT_FALSE(car) << "removed at the end of the frame";
  EXPECT_GT(glm::length(w->getComponent<dq::Rigidbody>()->angularVelocity()), 0.0f)
      << "sent spinning";
}

TEST_F(DamageManagerTest, ATrafficCarIsDeactivatedInsteadOfDestroyedAndAMissingKillerIsPassedOn) {
  DamageManager& dm = vehicle("Truck", "TrafficCar", {0, 0, 0}, 10);
  auto* death = dm.gameObject().addComponent<DeathRecorder>();
  frames(1);
  dm.ApplyDamage(20, nullptr);
  frames(2);
  // The path lookup also finds inactive objects, so a null result would mean that the truck had
  // been destroyed.
  dq::GameObject* truck = world.findByPath("/Truck");
  ASSERT_NE(truck, nullptr);
  EXPECT_FALSE(truck->activeSelf());
  EXPECT_EQ(truck->tag(), "TrafficCar");
  EXPECT_EQ(death->calls, std::vector<std::string>{"none"});
  EXPECT_TRUE(dm.once);
}

TEST_F(DamageManagerTest, ThePlayersDeathCallsGameOverOnceEvenWhenSeveralHitsLandInOneFrame) {
  PT07GamePlay& game = level(4);
  DamageManager& dm = vehicle("Bike", "Player", {0, 0, 0}, 100);
  dq::GameObject& enemy = world.createGameObject("Enemy");
  frames(1);
  dq::LogCapture log;
  // HP goes 60, 20, -20. The third hit kills, and the last two change nothing, which is why HP is
  // still -20 below.
  for (int i = 0; i < 5; ++i) dm.ApplyDamage(40, &enemy);
  EXPECT_EQ(log.count("level  GP_Fail"), 1);
  EXPECT_TRUE(Manager::Instance()->gameOver);
  EXPECT_EQ(dm.gameObject().tag(), "Untagged");
  EXPECT_EQ(dm.HP, -20);
  frames(1);
  EXPECT_EQ(world.findByPath("/Bike"), nullptr);
  EXPECT_EQ(PT07GamePlay::gamePlayScript.get(), &game);
}

}  // namespace
}  // namespace game::test
