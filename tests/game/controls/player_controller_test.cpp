// Flight controls: the sticks feed the flight controller, the fire buttons pick and fire
// launchers 1 and 0, "C" switches cameras, and Active gates it all.
#include "game/controls/player_controller.h"

#include <gtest/gtest.h>

#include "game/combat/weapon_controller1.h"
#include "tests/game/combat/combat_test_support.h"
#include "toolkit/camera_switcher.h"
#include "toolkit/flight_controller.h"

namespace game::test {
namespace {

class PlayerControllerTest : public CombatTest {
 protected:
  /// The fly bike: flight controller, a weapon controller with `guns` launchers, the player
  /// controller; and a camera switcher with two cameras elsewhere in the scene.
  void build(int guns) {
    auto round = prefab(
        "Round", R"({"name": "Round", "tag": "Bullet", "components": [{"class": "Projectile"}]})");
    camA = &world.createGameObject("CamA");
    camB = &world.createGameObject("CamB");
    switcher = world.createGameObject("Cameras").addComponent<dq::kit::CameraSwitcher>();
    // The order matters: the first camera is the one showing at the start, and "C" moves on to the
    // second.
    switcher->cameras = {camA, camB};
    dq::GameObject& bike = world.createGameObject("FlyBike");
    bike.setTag("Player");
    bike.transform().setPosition({0, 20, 0});  // in open water, clear of the floor height
    // The guns must exist before the weapon controller is added below, because it collects them at
    // creation.
    for (int i = 0; i < guns; ++i) {
      auto* w = world.createGameObject("Gun" + std::to_string(i), &bike)
                    .addComponent<dq::kit::WeaponLauncher>();
      w->projectile = round;
      w->fireInterval = 0.0f;
      launchers.push_back(w);
    }
    flight = bike.addComponent<dq::kit::FlightController>();
    weapons = bike.addComponent<WeaponController1>();
    player = bike.addComponent<PlayerController>();
    // The player controller looks up its parts on its first run, so a test may use them only after
    // this frame.
    frames(1);
  }
  // One digit per launcher in index order: "01" means that launcher 0 has not fired and launcher 1
  // has fired once. Readable while each count stays below 10.
  std::string shots() const {
    std::string s;
    for (auto* w : launchers) s += std::to_string(w->shotsFired());
    return s;
  }
  dq::Controls& controls() { return input.controls(); }
  // Holds the button for exactly one frame. The release is scripted after that frame, so the game
  // sees it in the next one.
  void tap(const std::string& button) {
    controls().scriptPress(button);
    frames(1);
    controls().scriptRelease(button);
  }

  dq::GameObject* camA = nullptr;
  dq::GameObject* camB = nullptr;
  dq::kit::CameraSwitcher* switcher = nullptr;
  dq::kit::FlightController* flight = nullptr;
  WeaponController1* weapons = nullptr;
  PlayerController* player = nullptr;
  std::vector<dq::kit::WeaponLauncher*> launchers;
};

TEST_F(PlayerControllerTest, FindsItsPartsWhenItFirstRuns) {
  build(2);
  EXPECT_EQ(player->flightController.get(), flight);
  EXPECT_EQ(player->cameraSwitcher.get(), switcher);
  // The flight controller is given its weapon controller by the player controller's first run; the
  // test never sets it.
  EXPECT_EQ(flight->WeaponControl.get(), weapons) << "the flight controller's weapon switcher";
  // Remembers the flight controller's DirectVelocity as it was at the first run, to be put back
  // when simple mode ends.
  EXPECT_TRUE(player->directVelBack);
}

TEST_F(PlayerControllerTest, FireButtonsSelectAndFireLaunchersOneAndZero) {
  build(2);
  tap("Fire1");
  EXPECT_EQ(shots(), "01");
  // Firing also selects: the index stays at 1 after the shot until another button changes it.
  EXPECT_EQ(weapons->CurrentWeapon, 1);
  frames(3);
  EXPECT_EQ(shots(), "01") << "one shot per press";
  tap("Fire2");
  EXPECT_EQ(shots(), "11");
  EXPECT_EQ(weapons->CurrentWeapon, 0);

  // Fire2 was released at the end of the tap above and is pressed again before another frame runs;
  // it still counts as a new press.
  controls().scriptPress("Fire1");
  controls().scriptPress("Fire2");
  frames(1);
  EXPECT_EQ(shots(), "22") << "both in one frame: 1 then 0";
  // Fire1 selects 1 first and Fire2 then selects 0, so the later button decides what stays
  // selected.
  EXPECT_EQ(weapons->CurrentWeapon, 0);
}

TEST_F(PlayerControllerTest, WithOneLauncherFire1SelectsIndexOneAndFiresNothing) {
  build(1);
  // Index 1 lies outside a list of one. It is stored all the same, so no launcher is current until
  // Fire2 selects index 0.
  tap("Fire1");
  EXPECT_EQ(shots(), "0");
  frames(5);
  EXPECT_EQ(weapons->CurrentWeapon, 1) << "stays until Fire2";
  tap("Fire2");
  EXPECT_EQ(shots(), "1");
  EXPECT_EQ(weapons->CurrentWeapon, 0);
}

TEST_F(PlayerControllerTest, CSwitchesCameras) {
  build(1);
  EXPECT_TRUE(camA->activeSelf());
  tap("C");
  EXPECT_FALSE(camA->activeSelf());
  EXPECT_TRUE(camB->activeSelf());
  // With two cameras the second press wraps round to the first.
  tap("C");
  EXPECT_TRUE(camA->activeSelf());
}

TEST_F(PlayerControllerTest, InactiveItLeavesTheFlagsAloneAndFiresNothing) {
  build(2);
  player->Active = false;
  // Taken after the first frame. An active controller would raise it, as even the centred stick
  // asks for throttle, so an equal speed shows that no input was passed on.
  const float speed = flight->speed;
  player->SimpleControl = true;
  // Active simple mode would set the flight controller's SimpleControl and clear this flag. Both
  // keeping their values proves that the whole update is skipped.
  flight->DirectVelocity = true;
  controls().scriptAxis("Mouse Y", 1.0f);
  controls().scriptPress("Fire1");
  controls().scriptPress("C");
  frames(1);
  EXPECT_FALSE(flight->SimpleControl);
  EXPECT_TRUE(flight->DirectVelocity);
  EXPECT_EQ(flight->speed, speed);
  EXPECT_EQ(shots(), "00");
  EXPECT_TRUE(camA->activeSelf());
}

TEST_F(PlayerControllerTest, SimpleModeTurnsWithMouseXAndClearsDirectVelocityUntilItIsSwitchedOff) {
  build(1);
  player->SimpleControl = true;
  // Only Mouse X is moved; the Horizontal axis stays at zero, so the turn must come from the
  // mouse.
  controls().scriptAxis("Mouse X", 1.0f);
  frames(25);
  EXPECT_TRUE(flight->SimpleControl);
  EXPECT_FALSE(flight->DirectVelocity);
  EXPECT_GT(flight->transform().forward().x, 0.3f) << "turned right with zero Horizontal";
  // Leaving simple mode restores DirectVelocity from directVelBack in the next frame.
  player->SimpleControl = false;
  frames(1);
  EXPECT_TRUE(flight->DirectVelocity) << "back to its value at the first run";
}

TEST_F(PlayerControllerTest, MouseYIsAlsoTheThrottleButPullingBackDoesNotSlowDown) {
  build(1);
  controls().scriptAxis("Mouse Y", 1.0f);
  frames(10);
  // The speed reached with the stick pushed forward, used below as the value that must not change.
  const float fast = flight->speed;
  EXPECT_GT(fast, 0.0f);
  controls().scriptAxis("Mouse Y", -1.0f);
  frames(10);
  // Exact equality: a negative Mouse Y adds no throttle and does not brake either, so its one
  // effect is on the pitch.
  EXPECT_EQ(flight->speed, fast);
  EXPECT_LT(flight->transform().forward().y, 0.0f) << "but it pitches down";
}

TEST_F(PlayerControllerTest, TheBrakeButtonOrTheTurnStickPulledBackSlowsTheBikeDown) {
  build(1);
  struct Case {
    const char* control;
    float value;  // 0: a button press
  };
  // The value 0 marks a button, as an axis at 0 would do nothing. The half-pulled stick is
  // included to show that braking does not need the full range.
  for (Case c : {Case{"Brake", 0.0f}, Case{"Vertical", -1.0f}, Case{"Vertical", -0.5f}}) {
    SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.value));
    // Set again for each control, as the previous round ends with the bike picking up speed from a
    // standstill.
    flight->speed = 20.0f;
    if (c.value == 0.0f) controls().scriptPress(c.control);
    else controls().scriptAxis(c.control, c.value);
    frames(10);
    EXPECT_LT(flight->speed, 20.0f - 1.0f) << "slower, although the centred fly stick still "
                                              "asks the throttle for half its gain";
    // Long enough to run past zero if nothing held the speed there; the exact 0 shows that it is
    // clamped.
    frames(200);
    EXPECT_EQ(flight->speed, 0.0f) << "down to a stop, never backwards";
    // The control is let go before the next round, so that two brakes never act together.
    if (c.value == 0.0f) controls().scriptRelease(c.control);
    else controls().scriptAxis(c.control, 0.0f);
    frames(10);
    EXPECT_GT(flight->speed, 0.0f) << "let go: the throttle takes over again";
  }
  // The same axis with the opposite sign: only negative values brake, so from 5 the throttle still
  // raises the speed.
  controls().scriptAxis("Vertical", 1.0f);
  flight->speed = 5.0f;
  frames(10);
  EXPECT_GT(flight->speed, 5.0f) << "the stick pushed forward does not brake";
}

}  // namespace
}  // namespace game::test
