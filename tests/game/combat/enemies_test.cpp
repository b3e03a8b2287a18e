// The enemy side: counting kills, wrecks thrown upward, the gun's distance switch, markers, the
// score keeper, and ramming.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "game/combat/add_force_dead.h"
#include "game/combat/add_force_traffic.h"
#include "game/combat/battle_center.h"
#include "game/combat/enemy_dead.h"
#include "game/combat/enemy_distance.h"
#include "game/combat/game_manager.h"
#include "game/combat/on_hit_player.h"
#include "game/combat/spawner.h"
#include "tests/game/combat/combat_test_support.h"
#include "toolkit/enemy_flight_ai.h"
#include "toolkit/heads_up_display.h"
#include "toolkit/weapon_launcher.h"

namespace game::test {
namespace {

using EnemiesTest = CombatTest;

TEST_F(EnemiesTest, OnlyAKillerTaggedPlayerCountsAndTheLabelShowsTheNewCount) {
  PT07GamePlay& game = level();
  Manager::Instance()->totalEnemy = 5;
  auto* dead = world.createGameObject("Enemy").addComponent<EnemyDead>();
  dq::GameObject& bike = world.createGameObject("Bike");
  bike.setTag("Player");
  dq::GameObject& other = world.createGameObject("OtherEnemy");
  other.setTag("Enemy");
  // Neither a missing killer nor one tagged Enemy may move the count, so both calls come before
  // the one that counts.
  dead->OnDead(nullptr);
  dead->OnDead(&other);
  EXPECT_EQ(Manager::Instance()->enemyKilled, 0);
  dead->OnDead(&bike);
  EXPECT_EQ(Manager::Instance()->enemyKilled, 1);
  EXPECT_EQ(game.killedEnemyText->text, "1");
  EXPECT_FALSE(Manager::Instance()->levelComplete);
}

TEST_F(EnemiesTest, TheKillThatReachesTheTargetCompletesTheLevelAtOnceAndLaterKillsDoNot) {
  level(3);
  // The target is compared with the count after each kill: 1 is not 2, the second kill matches,
  // and the third passes it.
  Manager::Instance()->totalEnemy = 2;
  prefs->setInt("Points", 100);
  auto* dead = world.createGameObject("Enemy").addComponent<EnemyDead>();
  dq::GameObject& bike = world.createGameObject("Bike");
  bike.setTag("Player");
  dead->OnDead(&bike);
  EXPECT_FALSE(Manager::Instance()->levelComplete);
  dead->OnDead(&bike);
  EXPECT_TRUE(Manager::Instance()->levelComplete) << "in the same call as the second kill";
  // Completing the level adds 200 to the 100 stored above. A second completion would show up as a
  // further rise in this value.
  EXPECT_EQ(prefs->getInt("Points"), 300);
  dead->OnDead(&bike);
  EXPECT_EQ(Manager::Instance()->enemyKilled, 3);
  EXPECT_EQ(prefs->getInt("Points"), 300) << "3 is not 2: no second completion";
}

TEST_F(EnemiesTest, WrecksAreThrownUpOnceAndOnlyAddForceDeadCounts) {
  level();
  Manager::Instance()->totalEnemy = 10;
  auto wreck = [&](const std::string& name) -> dq::Rigidbody& {
    dq::GameObject& o = world.createGameObject(name);
    // The two wrecks stand 10 units apart so that their boxes cannot touch and disturb the speeds
    // measured below.
    o.transform().setPosition({name == "Dead" ? 0.0f : 10.0f, 0, 0});
    o.addComponent<dq::BoxCollider>();
    auto* rb = o.addComponent<dq::Rigidbody>();
    rb->setMass(100.0f);
    // With gravity on, the vertical speed would change at every step and the exact 12 m/s could
    // not be checked.
    rb->setUseGravity(false);
    return *rb;
  };
  dq::Rigidbody& a = wreck("Dead");
  a.gameObject().addComponent<AddForceDead>();
  dq::Rigidbody& b = wreck("Traffic");
  b.gameObject().addComponent<AddForceTraffic>();
  frames(1);
  // 60000 N for one 0.02 s step on 100 kg: 12 m/s up, and no more after.
  EXPECT_NEAR(a.velocity().y, 12.0f, 1e-3f);
  EXPECT_NEAR(b.velocity().y, 12.0f, 1e-3f);
  frames(5);
  EXPECT_NEAR(a.velocity().y, 12.0f, 1e-3f);
  // Both wrecks were thrown, yet the count is 1: AddForceDead adds a kill when it runs,
  // AddForceTraffic does not.
  EXPECT_EQ(Manager::Instance()->enemyKilled, 1);

  dq::LogCapture log;
  // Without a Rigidbody the component reports its object's path and goes on, so the frame
  // completes normally.
  world.createGameObject("Bare").addComponent<AddForceTraffic>();
  frames(1);
  EXPECT_EQ(log.count("AddForceTraffic on '/Bare' has no Rigidbody to throw"), 1);
}

TEST_F(EnemiesTest, TheGunIsOnOnlyBelowThirtyUnitsFromTheMainPlayer) {
  PT07GamePlay& game = level();
  dq::GameObject& bike = world.createGameObject("Bike");
  game.mainPlayer = &bike;
  dq::GameObject& enemy = world.createGameObject("Enemy");
  dq::GameObject& gunObject = world.createGameObject("Gun", &enemy);
  auto* gun = gunObject.addComponent<dq::kit::WeaponLauncher>();
  auto* distance = enemy.addComponent<EnemyDistance>();
  // The limit is strict: 30 is off and 29.99 is on. Each row asks for the opposite of the row
  // before, so a gun that was never switched would fail.
  for (auto [z, on] : {std::pair{30.0f, false}, std::pair{29.99f, true}, std::pair{45.0f, false},
                       std::pair{3.0f, true}}) {
    enemy.transform().setPosition({0, 0, z});
    frames(1);
    // The launcher sits on a child of the enemy; EnemyDistance finds it without being given a
    // reference.
    EXPECT_EQ(distance->wp.get(), gun);
    EXPECT_FLOAT_EQ(distance->dist, z);
    EXPECT_EQ(gun->enabled(), on) << "at " << z;
  }
  // The gun was left on at 3 units. At 100 units a working distance check would switch it off, so
  // its staying on shows that the check is skipped.
  game.mainPlayer = nullptr;
  enemy.transform().setPosition({0, 0, 100});
  frames(1);
  EXPECT_TRUE(gun->enabled()) << "no main player: nothing changes";
}

TEST_F(EnemiesTest, MarkersAndTheScoreKeeper) {
  dq::GameObject& spawn = world.createGameObject("Spawn");
  auto* mesh = spawn.addComponent<dq::MeshRenderer>();
  spawn.addComponent<Spawner>();
  world.createGameObject("Plain").addComponent<Spawner>();  // no renderer: nothing to hide
  auto* score = world.createGameObject("Score").addComponent<GameManager>();
  // A leftover score from before the first run; the frame below must bring it back to 0.
  score->Score = 9;
  auto* hud = world.createGameObject("Hud").addComponent<dq::kit::HeadsUpDisplay>();
  dq::GameObject& centre = world.createGameObject("Centre");
  centre.transform().setPosition({10, 0, -5});
  auto* bc = centre.addComponent<BattleCenter>();
  bc->FixedFloor = false;
  dq::GameObject& car = world.createGameObject("EnemyCar");
  auto* ai = car.addComponent<dq::kit::EnemyFlightAI>();
  // One frame gives every component here its first run: the marker hides its mesh, the score is
  // reset and the AI takes over the centre's position and floor setting.
  frames(1);
  EXPECT_FALSE(mesh->enabled());
  EXPECT_EQ(score->Score, 0);
  score->AddScore(50);
  score->AddScore(25);
  EXPECT_EQ(score->Score, 75);
  // Killed rises by one for each AddScore call, whatever the points: 50 and 25 make a score of 75
  // and 2 kills.
  EXPECT_EQ(score->Killed, 2);
  score->GameOver();
  EXPECT_EQ(hud->mode, 1);
  EXPECT_EQ(ai->centre(), glm::vec3(10, 0, -5)) << "the AI fights around the battle centre";
  EXPECT_FALSE(ai->fixedFloor());
}

TEST_F(EnemiesTest, RammingThePlayerCostsItsDamageOncePerCollision) {
  // A ram costs 100, so 300 points outlast the two that count and leave the bike alive, still
  // tagged Player, for the later checks.
  DamageManager& bike = vehicle("Bike", "Player", {0, 0, 0}, 300);
  DamageManager& car = vehicle("EnemyCar", "Enemy", {0, 0, 6});
  car.gameObject().addComponent<OnHitPlayer>();
  DamageManager& traffic = vehicle("Traffic", "TrafficCar", {8, 0, 0});
  dq::Rigidbody* carBody = car.gameObject().getComponent<dq::Rigidbody>();
  dq::Rigidbody* bikeBody = bike.gameObject().getComponent<dq::Rigidbody>();
  // Puts both vehicles back in place and drives the car toward -z. The boxes are 3 long and the
  // centres 6 apart, so a gap of 3 closes at 10 units per second in about 0.3 s. The bike's speed
  // is cleared because the previous ram may have pushed it.
  auto runAt = [&](glm::vec3 carAt, glm::vec3 bikeAt) {
    car.transform().setPosition(carAt);
    bike.transform().setPosition(bikeAt);
    bikeBody->setVelocity({0, 0, 0});
    carBody->setVelocity({0, 0, -10});
    frames(40);
  };
  frames(1);
  runAt({0, 0, 6}, {0, 0, 0});
  EXPECT_EQ(bike.HP, 200) << "one collision, however long they touch";
  runAt({0, 0, 6}, {0, 0, 0});
  EXPECT_EQ(bike.HP, 100) << "a new collision";
  // The car now drives along x = 8 into the traffic car, while the bike waits at z = -20, out of
  // its way.
  runAt({8, 0, 6}, {0, 0, -20});
  EXPECT_EQ(traffic.HP, 100) << "only the player is damaged by ramming";
  EXPECT_EQ(bike.HP, 100);
  // Each way of ending the level is tried alone, so neither flag can hide a missing check of the
  // other.
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "level won" : "level lost");
    Manager* m = Manager::Instance();
    (won ? m->levelComplete : m->gameOver) = true;
    runAt({0, 0, 6}, {0, 0, 0});
    EXPECT_EQ(bike.HP, 100) << "the level is over: a ram costs nothing";
    // Both flags are cleared so that the next pass, and whatever follows, starts from a running
    // level.
    m->levelComplete = m->gameOver = false;
  }
}

TEST_F(EnemiesTest, OnceTheLevelIsWonOrLostTheEnemyStandsDownAndItsGunStaysOff) {
  PT07GamePlay& game = level();
  dq::GameObject& bike = world.createGameObject("Bike");
  game.mainPlayer = &bike;
  dq::GameObject& enemy = world.createGameObject("Enemy");
  auto* gun = world.createGameObject("Gun", &enemy).addComponent<dq::kit::WeaponLauncher>();
  auto* ai = enemy.addComponent<dq::kit::EnemyFlightAI>();
  enemy.addComponent<EnemyDistance>();
  enemy.transform().setPosition({0, 0, 10});  // well within reach of the gun
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "level won" : "level lost");
    Manager* m = Manager::Instance();
    // On the second pass this frame also shows that the enemy recovers: with the flags cleared,
    // its gun and its AI come back on.
    frames(1);
    EXPECT_TRUE(gun->enabled());
    EXPECT_TRUE(ai->engaged) << "a running level: the design's rules";
    (won ? m->levelComplete : m->gameOver) = true;
    frames(1);
    EXPECT_FALSE(gun->enabled());
    EXPECT_FALSE(ai->engaged);
    // Switching off once when the level ends would not be enough; the gun must be forced off in
    // every frame after it.
    gun->setEnabled(true);  // whoever switches it on, the next frame switches it off again
    frames(1);
    EXPECT_FALSE(gun->enabled());
    m->levelComplete = m->gameOver = false;
  }
}

}  // namespace
}  // namespace game::test
