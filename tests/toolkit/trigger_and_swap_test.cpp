// Weapon triggers on named buttons, and swapping the player between vehicles.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/vehicle_swap.h"
#include "toolkit/weapon_launcher.h"
#include "toolkit/weapon_switcher.h"
#include "toolkit/weapon_trigger.h"

namespace dq::kit::test {
namespace {

using TriggerAndSwapTest = KitTest;

// Both tests press named buttons through the scripted controls and step the world, so triggers and
// swapping are driven as in play. A first frame always runs after the objects are built: in it the
// triggers find their switcher, and the swap shows the first vehicle and hides the rest. Results
// are then read from the launchers' shot counts and from which objects are active.
TEST_F(TriggerAndSwapTest, AHeldTriggerFiresAtTheLaunchersPaceAndAPressTriggerOncePerPress) {
  auto round = prefab(
      "Round", R"({"name": "Round", "tag": "Bullet", "components": [{"class": "Projectile"}]})");
  GameObject& bike = world.createGameObject("Bike");
  std::vector<WeaponLauncher*> guns;
  for (int i = 0; i < 2; ++i) {
    auto* w =
        world.createGameObject("Gun" + std::to_string(i), &bike).addComponent<WeaponLauncher>();
    w->projectile = round;
    w->fireInterval = 0.1f;
    guns.push_back(w);
  }
  auto* switcher = bike.addComponent<WeaponSwitcher>();
  auto* held = bike.addComponent<WeaponTrigger>();
  held->buttonName = "Fire2";
  held->weaponIndex = 0;
  auto* pressed = bike.addComponent<WeaponTrigger>();
  pressed->buttonName = "Fire1";
  pressed->weaponIndex = 1;
  pressed->hold = false;
  frames(1);
  // The test never sets this link; the trigger found the switcher on its own object by the end of
  // the first frame.
  EXPECT_EQ(held->switcher.get(), switcher);
  input.controls().scriptPress("Fire2");
  input.controls().scriptPress("Fire1");
  frames(25);  // half a second
  input.controls().scriptRelease("Fire2");
  input.controls().scriptRelease("Fire1");
  frames(5);
  // 0.1 s is five frames, but a shot needs more than that since the last one, so it comes every
  // sixth: frames 1, 7, 13, 19 and 25 make five shots in the 25 held.
  EXPECT_EQ(guns[0]->shotsFired(), 5) << "one shot per 0.1 s while held (more than 0.1 s apart)";
  EXPECT_EQ(guns[1]->shotsFired(), 1);
  EXPECT_EQ(switcher->CurrentWeapon, 0)
      << "each launch selects its launcher; the held one launched last";
}

TEST_F(TriggerAndSwapTest, SwappingShowsTheNextVehicleWhereTheLastOneWas) {
  GameObject& ride = world.createGameObject("Ride");
  ride.transform().setPosition({5, 1, 7});
  // The pitch of 10 must not carry over and the yaw of 90 must: with the pitch kept, forward x
  // would be about 0.985 and miss the check below.
  ride.transform().setEulerAngles({10, 90, 0});
  GameObject& fly = world.createGameObject("Fly");
  fly.addComponent<BoxCollider>();
  fly.addComponent<Rigidbody>()->setUseGravity(false);
  GameObject& rideUi = world.createGameObject("RideUI");
  GameObject& flyUi = world.createGameObject("FlyUI");
  auto* swap = world.createGameObject("Game").addComponent<VehicleSwap>();
  swap->vehicles = {&ride, &fly};
  swap->controlGroups = {&rideUi, &flyUi};
  frames(1);
  EXPECT_TRUE(ride.activeSelf());
  EXPECT_FALSE(fly.activeSelf());
  EXPECT_FALSE(flyUi.activeSelf());

  swap->Swap();
  EXPECT_EQ(swap->currentVehicle(), &fly);
  EXPECT_FALSE(ride.activeSelf());
  EXPECT_TRUE(flyUi.activeSelf());
  EXPECT_FALSE(rideUi.activeSelf());
  EXPECT_NEAR(glm::distance(fly.transform().position(), glm::vec3(5, 7, 7)), 0.0f, 1e-4f)
      << "lifted by 6 from below 10";
  EXPECT_NEAR(fly.transform().forward().x, 1.0f, 1e-4f) << "same heading, level";

  // High enough to tell the two vehicles apart: the first takes over this position unchanged, with
  // nothing added.
  fly.transform().setPosition({0, 20, 0});
  // The button leads to the same change as calling Swap, and from the last vehicle the order wraps
  // round to the first.
  input.controls().scriptPress("Submit");
  frames(1);
  input.controls().scriptRelease("Submit");
  EXPECT_EQ(swap->currentVehicle(), &ride);
  EXPECT_NEAR(glm::distance(ride.transform().position(), glm::vec3(0, 20, 0)), 0.0f, 1e-4f)
      << "the first is not lifted";
}

}  // namespace
}  // namespace dq::kit::test
