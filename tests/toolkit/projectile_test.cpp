// Projectiles: the tag rules, damage with the owner as killer, explosions, timed bursts, trails,
// hit effects, fast rounds that must not pass through thin walls, and homing.
#include "toolkit/projectile.h"

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/timed_destroy.h"

namespace dq::kit::test {
namespace {

// These tests fire single projectiles at boxes and read back what each box's DamageRecorder wrote
// down. The helper launches the round at once, so a test sets further fields such as `explosive`
// or `lifetime` after it returns but before the first frame moves anything. At the helper's
// default 50 m/s a round covers 1 m per 0.02 s frame, so frame counts can be read as metres flown.
// Target boxes are 2 m wide by default, so their near face lies 1 m before their position.
class ProjectileTest : public KitTest {
 protected:
  /// A projectile object at `position` flying along `direction`, owned by `owner`.
  Projectile& shot(const std::string& tag, glm::vec3 position, glm::vec3 direction,
                   GameObject* owner = nullptr, float speed = 50.0f) {
    GameObject& o = world.createGameObject("Shot");
    o.setTag(tag);
    o.transform().setPosition(position);
    auto* p = o.addComponent<Projectile>();
    p->owner = owner;
    p->damage = 25;
    p->speed = speed;
    // Launched last, once owner, damage and speed are in place.
    p->launch(direction);
    return *p;
  }
};

TEST_F(ProjectileTest, TagRulesDecideWhatAProjectileActsOn) {
  struct Case {
    const char* projectile;
    const char* hit;
    bool acts;
  };
  const Case cases[] = {
      {"Bullet", "Enemy", true},       {"Bullet", "Untagged", true},
      {"Bullet", "TrafficCar", true},  {"Bullet", "Player", false},
      {"EnemyBullet", "Player", true}, {"EnemyBullet", "Untagged", true},
      {"EnemyBullet", "Enemy", false}, {"Untagged", "Enemy", false},
      {"Untagged", "Player", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.projectile) + " on " + c.hit);
    // No frame is run here: the rule is asked directly through `actsOn`, so neither object needs a
    // collider or a meeting point.
    Projectile& p = shot(c.projectile, {0, 50, 0}, {0, 1, 0});
    GameObject& other = world.createGameObject("Other");
    other.setTag(c.hit);
    EXPECT_EQ(p.actsOn(other), c.acts);
  }
}

TEST_F(ProjectileTest, APlayerRoundPassesThePlayerAndDamagesTheEnemyBehindWithItsOwnerAsKiller) {
  // The bike fills z 5 to 7 and the enemy 15 to 17. Thirty frames carry the round up to 30 m, so
  // an empty list for the bike means it was passed, not that it was never reached.
  GameObject& bike = target("Bike", {0, 0, 6}, "Player");
  GameObject& enemy = target("Enemy", {0, 0, 16});
  GameObject& owner = world.createGameObject("Shooter");
  shot("Bullet", {0, 0, 0}, {0, 0, 1}, &owner);
  frames(30);
  EXPECT_TRUE(hitsOf(bike).empty());
  EXPECT_EQ(hitsOf(enemy), std::vector<std::string>{"25 by Shooter"});
  EXPECT_TRUE(world.findObjectsOfType<Projectile>().empty()) << "removed after acting";
}

TEST_F(ProjectileTest, AnEnemyRoundIgnoresEnemiesAndHitsThePlayer) {
  // The order is reversed here: the ignored enemy stands in front of the player, so a round
  // stopped by its own side would leave the bike without a hit.
  GameObject& friendOfShooter = target("OtherEnemy", {0, 0, 6});
  GameObject& bike = target("Bike", {0, 0, 16}, "Player");
  GameObject& car = world.createGameObject("EnemyCar");
  shot("EnemyBullet", {0, 0, 0}, {0, 0, 1}, &car);
  frames(30);
  EXPECT_TRUE(hitsOf(friendOfShooter).empty());
  EXPECT_EQ(hitsOf(bike), std::vector<std::string>{"25 by EnemyCar"});
}

TEST_F(ProjectileTest, AFastRoundDoesNotPassThroughAThinWall) {
  // The wall reaches only from z 29.95 to 30.05. Steps of 18 m end at 18 and 36, so no end
  // position lies inside it; the hit has to be found along the path between them.
  GameObject& wall = target("Wall", {0, 0, 30}, "Untagged", false, {10.0f, 10.0f, 0.1f});
  shot("Bullet", {0, 0, 0}, {0, 0, 1}, nullptr, 900.0f);  // 18 m per physics step
  frames(5);
  EXPECT_EQ(hitsOf(wall).size(), 1u);
}

TEST_F(ProjectileTest, AnExplosionDamagesEveryDamageableInItsRadiusAndPushesBodiesAway) {
  // The blast is centred at the struck box's near face, z = 9. The shooter stands about 9.5 m from
  // it, outside the 6 m radius, while the nearest point of Side, (3, 0, 11), is about 3.6 m away.
  GameObject& shooter = target("Shooter", {-3, 0, 0}, "Player");
  GameObject& struck = target("Struck", {0, 0, 10});
  GameObject& side = target("Side", {4, 0, 12}, "TrafficCar");
  GameObject& far = target("Far", {0, 0, 30});
  Projectile& p = shot("Bullet", {0, 0, 0}, {0, 0, 1}, &shooter);
  p.explosive = true;
  p.explosionRadius = 6.0f;
  p.explosionForce = 50000.0f;
  frames(15);
  EXPECT_EQ(hitsOf(struck), std::vector<std::string>{"25 by Shooter"})
      << "damaged once, by the blast only";
  EXPECT_EQ(hitsOf(side), std::vector<std::string>{"25 by Shooter"}) << "whatever its tag";
  EXPECT_TRUE(hitsOf(far).empty());
  EXPECT_TRUE(hitsOf(shooter).empty());
  const glm::vec3 pushed = side.getComponent<Rigidbody>()->velocity();
  EXPECT_GT(pushed.x, 0.0f) << "away from the blast";
  EXPECT_GT(pushed.y, 0.0f) << "and upward";
  // Exact zero is expected because target bodies have gravity switched off, so a push from the
  // blast would show as a velocity.
  EXPECT_EQ(far.getComponent<Rigidbody>()->velocity(), glm::vec3(0.0f));
}

TEST_F(ProjectileTest, ATimedProjectileIgnoresContactsAndBurstsWhenItsLifetimeEnds) {
  GameObject& wall = target("Wall", {0, 0, 3}, "Enemy", false);
  GameObject& near = target("Near", {0, 0, 12});
  Projectile& p = shot("Bullet", {0, 0, 0}, {0, 0, 1}, nullptr, 50.0f);
  p.actOnContact = false;
  p.explosive = true;
  p.explosionRadius = 5.0f;
  // 0.2 s at 50 m/s puts the burst at z = 10, 1 m short of Near's face at 11. The wall ends at z =
  // 4, so even its closest face is outside the 5 m radius.
  p.lifetime = 0.2f;  // bursts 10 m out
  // Five frames take the round to z = 5, past the wall but still before the burst.
  frames(5);
  EXPECT_TRUE(hitsOf(wall).empty()) << "flew through";
  frames(10);
  EXPECT_EQ(hitsOf(near).size(), 1u);
  EXPECT_TRUE(hitsOf(wall).empty()) << "7 m from the burst";
}

TEST_F(ProjectileTest, OnImpactTheTrailStaysBehindAndTheHitEffectIsShownThenRemoved) {
  auto spark = prefab("Spark", R"({"name": "Spark"})");
  target("Enemy", {0, 0, 5});
  Projectile& p = shot("Bullet", {0, 0, 0}, {0, 0, 1});
  p.hitEffect = spark;
  p.hitEffectLifetime = 0.5f;
  // The trail starts as a child of the projectile, so it must be detached on impact or it would be
  // removed together with it.
  GameObject& trail = world.createGameObject("Trail", &p.gameObject());
  auto* smoke = trail.addComponent<ParticleSystem>();
  p.trail = &trail;
  p.trailDelay = 1.0f;
  frames(8);
  ASSERT_EQ(world.findObjectsOfType<Projectile>().size(), 0u);
  GameObject* fx = world.find("Spark");
  ASSERT_NE(fx, nullptr);
  EXPECT_NEAR(fx->transform().position().z, 4.0f, 1e-3f) << "at the point of impact";
  // This must be fatal: the lines below read `trail` and `smoke`, which would dangle had the trail
  // been destroyed.
  ASSERT_NE(world.find("Trail"), nullptr);
  EXPECT_EQ(trail.parent(), nullptr);
  EXPECT_FALSE(smoke->isEmitting());
  // The effect lasts 0.5 s, or 25 frames, and the trail 1 s, or 50. After 30 more frames only the
  // trail is left, and the 25 after that outlast it too.
  frames(30);
  EXPECT_EQ(world.find("Spark"), nullptr);
  EXPECT_NE(world.find("Trail"), nullptr);
  frames(25);
  EXPECT_EQ(world.find("Trail"), nullptr);
}

TEST_F(ProjectileTest, AHomingRoundTurnsOntoItsTarget) {
  // A straight flight along z would miss, since the box starts at x = 19. The enemy is about 28 m
  // away and 100 frames at 30 m/s give 60 m, which leaves room for the curve.
  GameObject& enemy = target("Enemy", {20, 0, 20});
  Projectile& p = shot("Bullet", {0, 0, 0}, {0, 0, 1}, nullptr, 30.0f);
  p.target = &enemy;
  p.turnRate = 180.0f;
  frames(100);
  EXPECT_EQ(hitsOf(enemy).size(), 1u);
}

TEST_F(ProjectileTest, AnUnhitRoundIsRemovedAfterItsLifetime) {
  Projectile& p = shot("Bullet", {0, 0, 0}, {0, 1, 0});
  p.lifetime = 0.1f;
  // A lifetime of 0.1 s is five frames. Checking after four and after six keeps the test
  // independent of how the fifth step rounds.
  frames(4);
  EXPECT_EQ(world.findObjectsOfType<Projectile>().size(), 1u);
  frames(2);
  EXPECT_TRUE(world.findObjectsOfType<Projectile>().empty());
}

}  // namespace
}  // namespace dq::kit::test
