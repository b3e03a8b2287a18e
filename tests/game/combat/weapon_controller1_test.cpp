// The weapon controller: which launchers it collects, switching, launching, and the shared tags.
#include "game/combat/weapon_controller1.h"

#include <gtest/gtest.h>

#include "tests/game/combat/combat_test_support.h"
#include "toolkit/projectile.h"

namespace game::test {
namespace {

class WeaponController1Test : public CombatTest {
 protected:
  WeaponController1Test() {
    round = prefab(
        "Round", R"({"name": "Round", "tag": "Bullet", "components": [{"class": "Projectile"}]})");
  }
  // The zero interval lets tests fire in quick succession, so a missing shot means that the
  // controller did not ask for one.
  dq::kit::WeaponLauncher& launcherOn(dq::GameObject& o) {
    auto* w = o.addComponent<dq::kit::WeaponLauncher>();
    w->projectile = round;
    w->fireInterval = 0.0f;
    return *w;
  }
  /// A vehicle "Bike" with `count` launchers on children Gun0, Gun1, ... and then the controller.
  WeaponController1& controllerWith(int count) {
    dq::GameObject& bike = world.createGameObject("Bike");
    for (int i = 0; i < count; ++i)
      launcherOn(world.createGameObject("Gun" + std::to_string(i), &bike));
    // The controller must be added last: it collects its launchers when it is created and would
    // miss guns added later.
    return *bike.addComponent<WeaponController1>();
  }
  // Looks the gun up by name in the whole world, so it needs a single bike built by controllerWith
  // and an index below its count.
  dq::kit::WeaponLauncher* gun(int i) {
    return world.find("Gun" + std::to_string(i))->getComponent<dq::kit::WeaponLauncher>();
  }

  std::shared_ptr<dq::Prefab> round;
};

TEST_F(WeaponController1Test, SwitchingCyclesThroughTheLaunchers) {
  WeaponController1& two = controllerWith(2);
  std::string seen;
  for (int i = 0; i < 5; ++i) {
    two.SwitchWeapon();
    seen += std::to_string(two.CurrentWeapon);
  }
  // The index starts at 0, so the first switch gives 1 and the next wraps back to 0.
  EXPECT_EQ(seen, "10101");

  dq::GameObject& solo = world.createGameObject("Solo");
  launcherOn(solo);
  auto* one = solo.addComponent<WeaponController1>();
  one->SwitchWeapon();
  one->SwitchWeapon();
  // With one launcher each switch wraps straight back to index 0.
  EXPECT_EQ(one->CurrentWeapon, 0);
}

TEST_F(WeaponController1Test, LaunchingAnIndexFiresThatLauncherWhichIsActiveFromTheNextFrame) {
  WeaponController1& c = controllerWith(2);
  frames(1);
  EXPECT_TRUE(gun(0)->active);
  EXPECT_FALSE(gun(1)->active);
  // Stores the index and fires that launcher within the call. The active flags are only brought
  // into line with the index when the controller runs in the next frame.
  c.LaunchWeapon(1);
  EXPECT_EQ(gun(1)->shotsFired(), 1);
  EXPECT_EQ(gun(0)->shotsFired(), 0);
  EXPECT_FALSE(gun(1)->active) << "not before the next frame";
  frames(1);
  EXPECT_TRUE(gun(1)->active);
  EXPECT_FALSE(gun(0)->active);
  EXPECT_EQ(c.GetCurrentWeapon(), gun(1));
  // Without an argument the current index is used, here the 1 stored by the earlier launch.
  c.LaunchWeapon();
  EXPECT_EQ(gun(1)->shotsFired(), 2);

  c.LaunchWeapon(2);  // out of range: stored, nothing fires, none active next frame
  c.LaunchWeapon(-1);
  EXPECT_EQ(c.CurrentWeapon, -1);
  EXPECT_EQ(c.GetCurrentWeapon(), nullptr);
  frames(1);
  EXPECT_FALSE(gun(0)->active || gun(1)->active);
  // Still the two shots from before: neither index outside the list fired anything.
  EXPECT_EQ(gun(0)->shotsFired() + gun(1)->shotsFired(), 2);
}

TEST_F(WeaponController1Test, CollectsOnlyTheLaunchersPresentAndShownWhenItIsCreated) {
  dq::GameObject& bike = world.createGameObject("Bike");
  dq::GameObject& hidden = world.createGameObject("Hidden", &bike);
  launcherOn(hidden);
  // Hidden before the controller exists, so its launcher is passed over.
  hidden.setActive(false);
  dq::GameObject& shown = world.createGameObject("Shown", &bike);
  dq::GameObject& deep = world.createGameObject("Deep", &shown);
  dq::kit::WeaponLauncher& own = launcherOn(bike);
  dq::kit::WeaponLauncher& deeper = launcherOn(deep);
  auto* c = bike.addComponent<WeaponController1>();
  // Added after the controller has collected its list, so it must not appear there.
  launcherOn(world.createGameObject("Late", &bike));
  ASSERT_EQ(c->weaponCount(), 2);
  EXPECT_EQ((*c->WeaponLists)[0].get(), &own) << "its own object first, then the children in order";
  // The search goes below direct children: this launcher sits two levels down.
  EXPECT_EQ((*c->WeaponLists)[1].get(), &deeper);
}

TEST_F(WeaponController1Test, ASceneBuiltControllerCollectsItsLaunchersBelow) {
  // The settings pick index 1. With the hidden B left out, that is D; had B been collected, index
  // 1 would be B and the check on D would fail.
  prefab("Rig", R"({"name": "Rig", "children": [
      {"name": "A", "components": [{"class": "WeaponLauncher"}]},
      {"name": "B", "active": false, "components": [{"class": "WeaponLauncher"}]},
      {"name": "C", "children": [{"name": "D", "components": [{"class": "WeaponLauncher"}]}]}],
      "components": [{"class": "WeaponController1", "settings": {"TargetTag": ["TrafficCar"], "CurrentWeapon": 1}}]})");
  std::string error;
  auto rig = assets.get<dq::Prefab>("prefab", "Rig", error);
  dq::GameObject* o = rig->instantiate(world, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(o, nullptr);
  auto* c = o->getComponent<WeaponController1>();
  ASSERT_EQ(c->weaponCount(), 2) << "A and D; B is hidden";
  frames(1);
  EXPECT_TRUE(o->find("C/D")->getComponent<dq::kit::WeaponLauncher>()->active);
  // The tag list from the prefab's settings replaces the default "Enemy" and reaches the
  // launchers.
  EXPECT_EQ(*o->find("A")->getComponent<dq::kit::WeaponLauncher>()->targetTags,
            std::vector<std::string>{"TrafficCar"});
}

TEST_F(WeaponController1Test, AllLaunchersShareOneTargetTagListAndGetTheCrosshairFlagAtFirstRun) {
  WeaponController1& c = controllerWith(2);
  // Set after creation but before the first frame, which is when the flag is copied to the
  // launchers.
  c.ShowCrosshair = true;
  EXPECT_EQ(*gun(0)->targetTags, std::vector<std::string>{"Enemy"}) << "handed over at creation";
  frames(1);
  EXPECT_TRUE(gun(0)->showCrosshair);
  EXPECT_TRUE(gun(1)->showCrosshair);
  // The launchers hold the controller's own list, not copies, so a tag added here is seen by every
  // gun at once.
  c.TargetTag->push_back("TrafficCar");
  EXPECT_EQ(*gun(1)->targetTags, (std::vector<std::string>{"Enemy", "TrafficCar"}));
  // This compares the pointers themselves, not the tags: both guns refer to the same list.
  EXPECT_EQ(gun(0)->targetTags, gun(1)->targetTags);
}

TEST_F(WeaponController1Test, WithoutLaunchersOrWithDeadOnesNothingFires) {
  WeaponController1& none = controllerWith(0);
  EXPECT_EQ(none.WeaponLists, nullptr);
  // These calls come before the first frame and with no list at all; each must return without
  // touching a launcher.
  none.SwitchWeapon();
  none.LaunchWeapon(1);
  none.LaunchWeapon();
  frames(1);
  // Without a list, LaunchWeapon(1) does not even store its index, unlike an index out of range on
  // a controller that has launchers.
  EXPECT_EQ(none.CurrentWeapon, 0);
  EXPECT_EQ(none.GetCurrentWeapon(), nullptr);

  dq::GameObject& other = world.createGameObject("Quad");
  launcherOn(other);
  auto* c = other.addComponent<WeaponController1>();
  // Only the launcher component is destroyed; the object and its controller live on. The list
  // keeps its entry, so the count stays 1, but the entry now yields null and launching index 0
  // does nothing.
  world.destroy(*other.getComponent<dq::kit::WeaponLauncher>());
  frames(1);
  EXPECT_EQ(c->weaponCount(), 1);
  EXPECT_EQ(c->GetCurrentWeapon(), nullptr);
  c->LaunchWeapon(0);
  EXPECT_TRUE(world.findObjectsOfType<dq::kit::Projectile>().empty());
}

}  // namespace
}  // namespace game::test
