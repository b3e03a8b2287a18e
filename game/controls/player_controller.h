#pragma once
// Turns the fly interface's sticks and buttons into commands for the flying bike's flight
// controller, its weapon switcher and the camera switcher.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/camera_switcher.h"
#include "toolkit/flight_controller.h"

namespace game {

/// On the flying vehicle, beside its flight controller. Axes and buttons are read from the named
/// controls at the moment they are used ("Mouse X", "Mouse Y", "Horizontal", "Fire1", "Fire2",
/// "C"); after the throttle, "Brake" held or "Vertical" pulled back (below 0) slows the bike.
class PlayerController : public dq::Component {
 public:
  dq::Ref<dq::kit::FlightController> flightController;  ///< on the same object, found at first run
  dq::Ref<dq::kit::CameraSwitcher>
      cameraSwitcher;          ///< first one in the scene at first run; may stay none
  bool Active = true;          ///< setting: input is processed only while true
  bool SimpleControl = false;  ///< setting: the simple steering mode
  bool directVelBack = false;  ///< the flight controller's direct-velocity flag at first run

  /// Launches the weapon switcher's current weapon once (for an on-screen button).
  void _shoot();

  void start() override;
  void update() override;

  static void reflect(dq::ClassBuilder<PlayerController>& c);
};

}  // namespace game
