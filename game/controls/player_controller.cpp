/*
 * Passes named axes and buttons to the flight controller every frame, then handles weapon launches
 * and the camera switch. start() finds the components and saves DirectVelocity, which update()
 * puts back whenever SimpleControl is off. With no flight controller, or while Active is false,
 * update() returns early, so weapon and camera buttons are ignored as well.
 */
#include "game/controls/player_controller.h"

#include <algorithm>

#include "engine/input/controls.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

namespace {

// Without a controls service an axis reads as centred, and the two helpers below report a button
// as not pressed, so update() needs no null checks for it.
float axis(const dq::Controls* controls, const char* name) {
  return controls ? controls->axis(name) : 0.0f;
}

bool held(const dq::Controls* controls, const char* name) {
  return controls && controls->button(name);
}

bool wentDown(const dq::Controls* controls, const char* name) {
  return controls && controls->buttonDown(name);
}

}  // namespace

void PlayerController::start() {
  flightController = gameObject().getComponent<dq::kit::FlightController>();
  cameraSwitcher = world().findObjectOfType<dq::kit::CameraSwitcher>();
  // Saved here because update() overwrites the flag in simple mode; without this copy the original
  // setting could not be restored.
  if (dq::kit::FlightController* flight = flightController.get())
    directVelBack = flight->DirectVelocity;
}

// Leaves CurrentWeapon as it is, so after a Fire1 press it launches weapon 1 again. Unlike
// update(), it does not check Active.
void PlayerController::_shoot() {
  dq::kit::FlightController* flight = flightController.get();
  if (!flight) return;
  if (dq::kit::WeaponSwitcher* weapons = flight->WeaponControl.get()) weapons->LaunchWeapon();
}

void PlayerController::update() {
  dq::kit::FlightController* flight = flightController.get();
  if (!flight || !Active) return;
  const dq::Controls* controls = world().service<dq::Controls>();
  // The game:: prefix is required: inside its own initialiser the bare name would mean the lambda
  // being declared, not the helper above.
  const auto axis = [controls](const char* name) { return game::axis(controls, name); };
  const auto held = [controls](const char* name) { return game::held(controls, name); };
  const auto wentDown = [controls](const char* name) { return game::wentDown(controls, name); };
  flight->SimpleControl = SimpleControl;
  flight->AxisControl({axis("Mouse X"), axis("Mouse Y")});
  if (SimpleControl) {
    flight->DirectVelocity = false;
    flight->TurnControl(axis("Mouse X"));
  } else {
    flight->DirectVelocity = directVelBack;
  }
  flight->TurnControl(axis("Horizontal"));
  flight->SpeedUp(axis("Mouse Y"));
  // The fly stick's y is nose and throttle at once, so slowing down has controls of its own: the
  // brake button, or the turn stick (the keys, the left pad stick) pulled back.
  flight->SlowDown(std::max(held("Brake") ? 1.0f : 0.0f, -std::min(axis("Vertical"), 0.0f)));
  dq::kit::WeaponSwitcher* weapons = flight->WeaponControl.get();
  // Each button selects its weapon before launching, and the choice stays. If both go down in one
  // frame, both launch and weapon 0 remains selected.
  if (wentDown("Fire1") && weapons) {
    weapons->CurrentWeapon = 1;
    weapons->LaunchWeapon();
  }
  if (wentDown("Fire2") && weapons) {
    weapons->CurrentWeapon = 0;
    weapons->LaunchWeapon();
  }
  if (wentDown("C"))
    if (dq::kit::CameraSwitcher* cameras = cameraSwitcher.get()) cameras->SwitchCameras();
}

void PlayerController::reflect(dq::ClassBuilder<PlayerController>& c) {
  c.name("PlayerController")
      .base<dq::Component>()
      .field("flightController", &PlayerController::flightController)
      .field("cameraSwitcher", &PlayerController::cameraSwitcher)
      .field("Active", &PlayerController::Active)
      .field("SimpleControl", &PlayerController::SimpleControl)
      .field("directVelBack", &PlayerController::directVelBack)
      .method("_shoot", &PlayerController::_shoot);
}

}  // namespace game
