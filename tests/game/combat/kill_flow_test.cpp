// The road of one kill, end to end: a shot from the player's bike, the enemy's hit points, the
// count, the retag, the wreck, the removal; and a blast kill by another enemy that counts nothing.
#include <gtest/gtest.h>

#include "game/combat/add_force_traffic.h"
#include "game/combat/enemy_dead.h"
#include "game/combat/weapon_controller1.h"
#include "tests/game/combat/combat_test_support.h"
#include "toolkit/projectile.h"
#include "toolkit/weapon_launcher.h"

namespace game::test {
namespace {

class KillFlowTest : public CombatTest {
 protected:
  KillFlowTest() {
    // The wreck carries AddForceTraffic, which throws without counting. AddForceDead would add a
    // kill of its own on top of the one from EnemyDead.
    wreck = prefab("EnemyWreck", R"({"name": "EnemyWreck", "components": [
        {"class": "BoxCollider", "settings": {"size": [2, 1, 3]}},
        {"class": "Rigidbody", "settings": {"mass": 100, "useGravity": false}},
        {"class": "AddForceTraffic"}]})");
    round = prefab("PlayerRound", R"({"name": "PlayerRound", "tag": "Bullet",
        "components": [{"class": "Projectile", "settings": {"damage": 40, "speed": 120}}]})");
  }
  // A vehicle tagged Enemy with both halves of a kill: EnemyDead does the counting, and Effect is
  // the wreck left behind.
  DamageManager& enemyCar(const std::string& name, glm::vec3 at, int hp) {
    DamageManager& dm = vehicle(name, "Enemy", at, hp);
    dm.Effect = wreck;
    dm.gameObject().addComponent<EnemyDead>();
    return dm;
  }
  std::shared_ptr<dq::Prefab> wreck, round;
};

TEST_F(KillFlowTest,
       APlayerShotLowersHitPointsAndTheKillingShotCountsRetagsLeavesAWreckAndRemoves) {
  PT07GamePlay& game = level();
  Manager::Instance()->totalEnemy = 3;
  dq::GameObject& bike = world.createGameObject("Bike");
  bike.setTag("Player");
  dq::GameObject& gunObject = world.createGameObject("Gun", &bike);
  auto* gun = gunObject.addComponent<dq::kit::WeaponLauncher>();
  gun->projectile = round;
  // No wait between shots, so the second launch cannot be refused for coming too soon.
  gun->fireInterval = 0.0f;
  auto* weapons = bike.addComponent<WeaponController1>();
  DamageManager& enemy = enemyCar("EnemyCar", {0, 0, 30}, 60);
  frames(1);
  // The sideways speed is what the wreck must inherit. The first round needs about 0.24 s to reach
  // the car's near face at 120 units per second; by then the car has moved about 0.95, still
  // within its half width of 1.
  enemy.gameObject().getComponent<dq::Rigidbody>()->setVelocity({4, 0, 0});
  const dq::Ref<dq::GameObject> car(&enemy.gameObject());

  weapons->LaunchWeapon(0);
  frames(20);
  EXPECT_EQ(enemy.HP, 20) << "one round of 40";
  EXPECT_EQ(Manager::Instance()->enemyKilled, 0);
  EXPECT_EQ(car->tag(), "Enemy");

  // After 20 frames the car has left the line of fire, so the gun is turned toward it. This round
  // takes HP from 20 to -20.
  gun->transform().lookAt(car->transform().position());
  weapons->LaunchWeapon(0);
  glm::vec3 lastVelocity{0.0f};
  // The reference is tested before each read, as the car vanishes in one of these frames. The last
  // value stored is its speed just before that frame.
  for (int i = 0; i < 20 && car; ++i) {
    lastVelocity = car->getComponent<dq::Rigidbody>()->velocity();
    frames(1);
  }
  EXPECT_FALSE(car) << "removed";
  frames(1);  // the wreck's first run
  EXPECT_EQ(Manager::Instance()->enemyKilled, 1) << "the killer was the bike, tagged Player";
  EXPECT_EQ(game.killedEnemyText->text, "1");
  dq::GameObject* w = world.find("EnemyWreck");
  ASSERT_NE(w, nullptr);
  const glm::vec3 v = w->getComponent<dq::Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, lastVelocity.x, 0.5f) << "carries the enemy's velocity";
  EXPECT_GT(v.y, 5.0f) << "thrown upward";
}

TEST_F(KillFlowTest, AnEnemyKilledByAnotherEnemysBlastIsRemovedButNotCounted) {
  level();
  Manager::Instance()->totalEnemy = 3;
  DamageManager& shooter = enemyCar("Shooter", {0, 0, 0}, 100);
  DamageManager& victim = enemyCar("Victim", {0, 0, 20}, 30);
  dq::GameObject& rock = world.createGameObject("Rock");
  // The rock stands between the two cars and stops the rocket 3 units short of the victim's
  // centre. Only the blast, with its radius of 6, reaches the victim; the shooter is 17 units
  // away.
  rock.transform().setPosition({0, 0, 17});
  rock.addComponent<dq::BoxCollider>();
  frames(1);
  dq::GameObject& shot = world.createGameObject("Rocket");
  shot.setTag("EnemyBullet");
  // Starts beyond the shooter's own box, which ends at z = 1.5.
  shot.transform().setPosition({0, 0, 3});
  auto* p = shot.addComponent<dq::kit::Projectile>();
  // The owner is what the victim's death sees as its killer. It is tagged Enemy, so EnemyDead
  // leaves the count alone.
  p->owner = &shooter.gameObject();
  p->damage = 50;
  p->explosive = true;
  p->explosionRadius = 6.0f;
  p->launch({0, 0, 1});
  const dq::Ref<dq::GameObject> gone(&victim.gameObject());
  frames(30);
  EXPECT_FALSE(gone);
  EXPECT_EQ(Manager::Instance()->enemyKilled, 0);
  EXPECT_NE(world.find("EnemyWreck"), nullptr);
}

}  // namespace
}  // namespace game::test
