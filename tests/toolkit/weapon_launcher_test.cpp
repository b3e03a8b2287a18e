// Weapon launcher: fire interval, ammunition and reload, spread, owner, lock-on, bad settings.
#include "toolkit/weapon_launcher.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/kit_math.h"
#include "toolkit/projectile.h"

namespace dq::kit::test {
namespace {

// Each test starts with one prefab of a round and places its own launchers in the world, so every
// expectation depends only on what that test sets up.
class WeaponLauncherTest : public KitTest {
 protected:
  WeaponLauncherTest() {
    // The spread test expects this speed of 100 back as the length of each round's velocity. The 2
    // s lifetime outlasts the few frames between a shot and its count.
    bullet = prefab("Round", R"({"name": "Round", "tag": "Bullet",
        "components": [{"class": "Projectile", "settings": {"speed": 100, "lifetime": 2}}]})");
  }
  // The launcher comes loaded with the shared round, so a test that wants none must clear the
  // field itself.
  WeaponLauncher& gun(const std::string& name = "Gun", GameObject* parent = nullptr) {
    GameObject& o = world.createGameObject(name, parent);
    auto* w = o.addComponent<WeaponLauncher>();
    w->projectile = bullet;
    return *w;
  }
  std::vector<Projectile*> rounds() const { return world.findObjectsOfType<Projectile>(); }

  std::shared_ptr<Prefab> bullet;
};

TEST_F(WeaponLauncherTest, FiresOnlyWhenMoreThanTheIntervalHasPassedAndCountsRounds) {
  WeaponLauncher& w = gun();
  w.fireInterval = 0.125f;  // four frames of 1/32 s, exact in binary
  w.ammo = 10;
  const double dt = 1.0 / 32.0;
  world.step(dt);
  EXPECT_TRUE(w.shoot());
  EXPECT_FALSE(w.shoot()) << "same instant";
  // The first shot falls at 1/32 s and these steps lead to 5/32 s, a gap of exactly 0.125 s. The
  // next step makes it 0.15625 s, which is enough.
  for (int i = 0; i < 4; ++i) world.step(dt);
  EXPECT_FALSE(w.shoot()) << "exactly the interval is not more than it";
  world.step(dt);
  EXPECT_TRUE(w.shoot());
  // Refused calls cost nothing: four tries, two shots, 10 - 2 = 8.
  EXPECT_EQ(w.ammo, 8);
  EXPECT_EQ(w.shotsFired(), 2);
  EXPECT_EQ(rounds().size(), 2u);
}

TEST_F(WeaponLauncherTest, AnEmptyMagazineReloadsAfterTheReloadTime) {
  WeaponLauncher& w = gun();
  w.fireInterval = 0.0f;
  w.ammo = 2;
  w.ammoMax = 3;
  w.reloadTime = 0.5f;
  frames(1);
  EXPECT_TRUE(w.shoot());
  // Even with a zero interval some time must pass between shots, so a frame runs before each one.
  frames(1);
  EXPECT_TRUE(w.shoot());
  frames(1);
  EXPECT_FALSE(w.shoot()) << "out of rounds";
  EXPECT_TRUE(w.isReloading());
  frames(22);  // 0.46 s since the last round
  EXPECT_FALSE(w.shoot());
  // At 0.02 s a frame this makes 26 frames, or 0.52 s since the last round, just past the reload
  // time of 0.5 s.
  frames(3);
  EXPECT_TRUE(w.shoot());
  EXPECT_EQ(w.ammo, 2) << "refilled to ammoMax, one fired";

  WeaponLauncher& endless = gun("Endless");
  endless.fireInterval = 0.0f;
  endless.ammo = 0;
  endless.infinityAmmo = true;
  frames(1);
  EXPECT_TRUE(endless.shoot());
  EXPECT_EQ(endless.ammo, 0);
}

TEST_F(WeaponLauncherTest, EachShotFiresItsProjectilesWithinTheSpread) {
  WeaponLauncher& w = gun();
  w.projectilesPerShot = 5;
  w.spread = 10.0f;
  w.transform().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +X
  frames(1);
  ASSERT_TRUE(w.shoot());
  auto shots = rounds();
  ASSERT_EQ(shots.size(), 5u);
  // The upper limit alone would also pass if spread were ignored and all rounds flew straight, so
  // at least one must leave the axis.
  bool anyOffAxis = false;
  for (Projectile* p : shots) {
    const float off = angleBetween(p->velocity, {1.0f, 0.0f, 0.0f});
    EXPECT_LE(off, 10.01f);
    anyOffAxis = anyOffAxis || off > 0.5f;
    EXPECT_NEAR(glm::length(p->velocity), 100.0f, 1e-3f);
    // No frame has run since the shot; at 100 m/s a single one would already carry the rounds
    // about 2 m on.
    EXPECT_NEAR(p->transform().position().x, 1.0f, 1e-4f) << "from the muzzle, one metre ahead";
  }
  EXPECT_TRUE(anyOffAxis);
}

TEST_F(WeaponLauncherTest, WithoutADamagedVehicleTheOwnerIsTheTopmostObjectUnlessSet) {
  GameObject& bike = world.createGameObject("Bike");
  GameObject& mount = world.createGameObject("Mount", &bike);
  WeaponLauncher& w = gun("Gun", &mount);
  WeaponLauncher& hired = gun("Hired", &mount);
  GameObject& boss = world.createGameObject("Boss");
  hired.owner = &boss;
  // The owner is settled in this frame, while Bike is still the topmost object. Moving the mount
  // first would make it Truck.
  frames(1);
  GameObject& truck = world.createGameObject("Truck");
  mount.setParent(&truck);  // later moves do not change the owner
  ASSERT_TRUE(w.shoot());
  ASSERT_TRUE(hired.shoot());
  auto shots = rounds();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0]->owner.get(), &bike);
  EXPECT_EQ(shots[1]->owner.get(), &boss);
}

TEST_F(WeaponLauncherTest, OwnerIsTheVehicleThatTakesDamageNotTheFolderAboveIt) {
  // A level groups its vehicles under an untagged folder; the kill count reads the killer's tag.
  GameObject& folder = world.createGameObject("Vehicles");
  GameObject& bike = world.createGameObject("Bike", &folder);
  bike.setTag("Player");
  bike.addComponent<DamageRecorder>();
  GameObject& mount = world.createGameObject("Mount", &bike);
  WeaponLauncher& w = gun("Gun", &mount);
  frames(1);
  ASSERT_TRUE(w.shoot());
  EXPECT_EQ(rounds().front()->owner.get(), &bike);
  // The owner found is also stored in the launcher's own field, not just handed to the round.
  EXPECT_EQ(w.owner.get(), &bike);
}

TEST_F(WeaponLauncherTest, AnActiveHomingLauncherLocksTheNearestTaggedTargetInFront) {
  WeaponLauncher& w = gun();
  *w.targetTags = {"Enemy"};
  w.homing = true;
  w.active = true;
  GameObject& far = target("Far", {0, 0, 50});
  GameObject& near = target("Near", {3, 0, 20});
  // This one and the two below are all closer than Near, which is about 20.2 m away: 8, 10 and 18
  // m. Skipping the check on direction, tag or angle would therefore change the lock.
  target("Behind", {0, 0, -8});
  target("Traffic", {0, 0, 10}, "TrafficCar");
  target("Wide", {15, 0, 10});  // 56 degrees off the axis
  frames(1);
  EXPECT_EQ(w.target.get(), &near);
  ASSERT_TRUE(w.shoot());
  EXPECT_EQ(rounds().front()->target.get(), &near) << "the projectile chases the lock";

  near.setTag("Untagged");  // a dead enemy is no target
  frames(1);
  EXPECT_EQ(w.target.get(), &far);

  w.active = false;
  frames(1);
  EXPECT_EQ(w.target.get(), nullptr) << "only the selected launcher locks on";
  w.active = true;
  // No frame has run since the launcher became active again, so the target is still empty here;
  // the check shows that no new lock is made.
  w.setEnabled(false);
  frames(1);
  EXPECT_EQ(w.target.get(), nullptr) << "a disabled launcher does no per-frame work";
  w.setEnabled(true);
  w.homing = false;
  frames(1);
  EXPECT_EQ(w.target.get(), nullptr);
}

TEST_F(WeaponLauncherTest, UnusableSettingsWarnOnceAndFireNothing) {
  struct Case {
    const char* what;
    float interval;
    bool projectile;
    int perShot;
  };
  // Each case spoils one setting and keeps the other two usable, so a refusal can only come from
  // that one.
  for (const Case& c :
       {Case{"negative interval", -1.0f, true, 1}, Case{"no projectile", 0.1f, false, 1},
        Case{"no projectiles per shot", 0.1f, true, 0}}) {
    SCOPED_TRACE(c.what);
    WeaponLauncher& w = gun(std::string("Bad ") + c.what);
    w.fireInterval = c.interval;
    if (!c.projectile) w.projectile = nullptr;
    w.projectilesPerShot = c.perShot;
    LogCapture log;
    frames(1);
    EXPECT_FALSE(w.shoot());
    frames(10);
    EXPECT_FALSE(w.shoot());
    int warnings = 0;
    // Launchers of earlier cases stay in the world, so lines are matched by object name. The
    // closing quote matters, because "no projectile" is also the start of "no projectiles per
    // shot".
    for (auto& line : log.lines())
      if (line.level == LogLevel::Warning &&
          line.text.find("WeaponLauncher on '/Bad " + std::string(c.what) + "'") == 0)
        ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(rounds().empty());
  }
}

}  // namespace
}  // namespace dq::kit::test
