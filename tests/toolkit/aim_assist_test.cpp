// Aim help for the guns: the lead toward a moving target inside the cone, and a launcher that
// uses it to hit a crossing target its rounds would otherwise miss.
#include "toolkit/aim_assist.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/kit_math.h"
#include "toolkit/projectile.h"
#include "toolkit/weapon_launcher.h"

namespace dq::kit::test {
namespace {

struct LeadCase {
  const char* what;
  glm::vec3 target;
  glm::vec3 velocity;
  bool led;            // a direction comes back
  glm::vec3 expected;  // unit direction when led
};

TEST(AimAssistTest, LeadsTargetsInsideTheConeAndLeavesOthersAlone) {
  const glm::vec3 muzzle(0, 0, 0), forward(0, 0, 1);
  const float speed = 100.0f, cone = 4.0f;
  // Crossing at 20 m/s, 50 m ahead: it meets the round at t with (20t)^2 + 50^2 = (100t)^2.
  const float t = 50.0f / std::sqrt(100.0f * 100.0f - 20.0f * 20.0f);
  const LeadCase cases[] = {
      {"still, dead ahead", {0, 0, 50}, {0, 0, 0}, true, {0, 0, 1}},
      {"still, 3 degrees off", {50 * std::sin(glm::radians(3.0f)), 0, 50 * std::cos(glm::radians(3.0f))},
       {0, 0, 0}, true, glm::normalize(glm::vec3(std::sin(glm::radians(3.0f)), 0, std::cos(glm::radians(3.0f))))},
      {"crossing to the right", {0, 0, 50}, {20, 0, 0}, true, glm::normalize(glm::vec3(20 * t, 0, 50))},
      {"coming straight at the gun", {0, 0, 50}, {0, 0, -30}, true, {0, 0, 1}},
      {"outside the cone", {10, 0, 50}, {0, 0, 0}, false, {}},
      {"crossing but outside the cone", {-10, 0, 50}, {20, 0, 0}, false, {}},
      {"behind the gun", {0, 0, -50}, {0, 0, 0}, false, {}},
      {"on the muzzle", {0, 0, 0}, {5, 0, 0}, false, {}},
  };
  for (const LeadCase& c : cases) {
    const auto dir = leadDirection(muzzle, forward, {c.target, c.velocity}, speed, cone);
    ASSERT_EQ(dir.has_value(), c.led) << c.what;
    if (!c.led) continue;
    EXPECT_NEAR(glm::length(*dir - c.expected), 0.0f, 1e-4f) << c.what;
  }
  // Where the led round and the target are after the flight time: the same place.
  const auto dir = leadDirection(muzzle, forward, {{0, 0, 50}, {20, 0, 0}}, speed, cone);
  ASSERT_TRUE(dir);
  EXPECT_NEAR(glm::length(muzzle + *dir * speed * t - glm::vec3(20 * t, 0, 50)), 0.0f, 1e-3f);

  // A target running away faster than the round is aimed at where it is; no cone, no speed: none.
  const auto runaway = leadDirection(muzzle, forward, {{0, 0, 50}, {0, 0, 150}}, speed, cone);
  ASSERT_TRUE(runaway);
  EXPECT_NEAR(glm::length(*runaway - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_FALSE(leadDirection(muzzle, forward, {{0, 0, 50}, {}}, speed, 0.0f));
  EXPECT_FALSE(leadDirection(muzzle, forward, {{0, 0, 50}, {}}, 0.0f, cone));
}

TEST(AimAssistTest, InterceptTimeIsTheFirstMeetingOrNone) {
  EXPECT_NEAR(*interceptTime({0, 0, 50}, {0, 0, 0}, 100.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(*interceptTime({0, 0, 50}, {0, 0, -100}, 100.0f), 0.25f, 1e-6f) << "equal speeds, head on";
  EXPECT_FALSE(interceptTime({0, 0, 50}, {0, 0, 100}, 100.0f)) << "equal speeds, running away";
  EXPECT_FALSE(interceptTime({0, 0, 50}, {0, 0, 200}, 100.0f));
}

class LeadingLauncherTest : public KitTest {
 protected:
  LeadingLauncherTest() {
    bullet = prefab("Round", R"({"name": "Round", "tag": "Bullet",
        "components": [{"class": "Projectile", "settings": {"speed": 100, "lifetime": 2}}]})");
  }
  WeaponLauncher& gun(float leadCone) {
    auto* w = world.createGameObject("Gun").addComponent<WeaponLauncher>();
    w->projectile = bullet;
    w->fireInterval = 0.0f;
    w->leadCone = leadCone;
    w->active = true;
    *w->targetTags = {"Enemy"};
    return *w;
  }
  std::shared_ptr<Prefab> bullet;
};

TEST_F(LeadingLauncherTest, ACrossingTargetInTheConeIsMarkedAndHitOnlyWithTheLead) {
  for (const float cone : {4.0f, 0.0f}) {
    SCOPED_TRACE(cone);
    GameObject& car = target("Car", {-1.5f, 0, 50}, "Enemy", true, {1.5f, 1.5f, 1.5f});
    car.getComponent<Rigidbody>()->setVelocity({20, 0, 0});
    WeaponLauncher& w = gun(cone);
    frames(1);
    EXPECT_EQ(w.aimTarget.get(), cone > 0.0f ? &car : nullptr) << "in the line of fire";
    ASSERT_TRUE(w.shoot());
    frames(50);
    EXPECT_EQ(hitsOf(car).size(), cone > 0.0f ? 1u : 0u)
        << "the car crosses 10 m while a straight round flies to it";
    world.destroy(car);
    world.destroy(w.gameObject());
    frames(1);
  }
}

TEST_F(LeadingLauncherTest, ATargetOutsideTheConeGetsNoMarkAndNoLead) {
  GameObject& car = target("Car", {12, 0, 50}, "Enemy");
  car.getComponent<Rigidbody>()->setVelocity({-20, 0, 0});
  WeaponLauncher& w = gun(4.0f);
  frames(1);
  EXPECT_EQ(w.aimTarget.get(), nullptr);
  ASSERT_TRUE(w.shoot());
  auto rounds = world.findObjectsOfType<Projectile>();
  ASSERT_EQ(rounds.size(), 1u);
  EXPECT_NEAR(angleBetween(rounds[0]->velocity, {0, 0, 1}), 0.0f, 1e-3f) << "straight along the axis";
}

}  // namespace
}  // namespace dq::kit::test
