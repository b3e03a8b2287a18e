// The homing zone: homing on for the current vehicle's launcher while a player vehicle is inside,
// off when one leaves.
#include "game/level/player_check.h"

#include <gtest/gtest.h>

#include "game/combat/get_weapon_launcher.h"
#include "tests/game/level/level_test_support.h"
#include "toolkit/weapon_launcher.h"

namespace game::test {
namespace {

class PlayerCheckTest : public LevelTest {
 protected:
  dq::kit::WeaponLauncher& launcherOn(const dq::Ref<dq::GameObject>& vehicle) {
    auto* wp = world.createGameObject("Gun", vehicle.get()).addComponent<dq::kit::WeaponLauncher>();
    vehicle->addComponent<GetWeaponLauncher>()->wp = wp;
    return *wp;
  }
};

TEST_F(PlayerCheckTest, HomingIsOnWhileAPlayerVehicleIsInsideAndOffOnceOneLeaves) {
  PT07GamePlay& g = begin(5);
  dq::kit::WeaponLauncher& guns = launcherOn(g.mainPlayer);
  zone("HomingZone", "Untagged", {0, 0, 40}).addComponent<PlayerCheck>();
  moveTo(g.mainPlayer, {0, 0, 40});
  EXPECT_TRUE(guns.homing);
  guns.homing = false;
  frames(1);
  EXPECT_TRUE(guns.homing) << "set again on every physics step inside";
  moveTo(g.mainPlayer, {0, 0, 0});
  EXPECT_FALSE(guns.homing);

  // Another player vehicle switches the current vehicle's launcher; other objects do nothing.
  dq::Ref<dq::GameObject> other = g.vehicles[1];
  moveTo(other, {0, 0, 40});
  EXPECT_TRUE(guns.homing);
  moveTo(other, {0, 0, -40});
  EXPECT_FALSE(guns.homing);
  dq::Ref<dq::GameObject> rock = &target("Rock", {0, 0, -80}, "Untagged");
  moveTo(rock, {0, 0, 40});
  EXPECT_FALSE(guns.homing);
}

TEST_F(PlayerCheckTest, WithoutAControllerPlayerOrLauncherNothingHappens) {
  PT07GamePlay& g = begin(5);
  zone("HomingZone", "Untagged", {0, 0, 40}).addComponent<PlayerCheck>();
  moveTo(g.mainPlayer, {0, 0, 40});  // no GetWeaponLauncher on it
  dq::kit::WeaponLauncher& guns = launcherOn(g.mainPlayer);
  g.mainPlayer = nullptr;
  moveTo(g.vehicles[1], {0, 0, 40});
  EXPECT_FALSE(guns.homing);
}

}  // namespace
}  // namespace game::test
