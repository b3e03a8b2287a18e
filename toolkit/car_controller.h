#pragma once
// The car driving controller of traffic and enemy cars: reports the car's speed, and drives it
// from a throttle and steering or, for traffic, along a loop of waypoints.

#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Rigidbody;
}

namespace dq::kit {

/// Arcade driving on a Rigidbody: turns about the vertical and sets the forward speed, leaving
/// the fall to gravity. `speed` is measured from the body every physics step; without a
/// Rigidbody nothing moves and `speed` keeps whatever was last written to it. A car left on its
/// side or its back (tilted more than 60 degrees) does not drive; once it has lain there, nearly
/// still, for `uprightDelay` seconds it is set back on its wheels where it lies, facing the way it
/// pointed, driven or not.
class CarController : public Component {
 public:
  float speed = 0.0f;      ///< reported speed, m/s (length of the body's velocity)
  bool driven = true;      ///< false: only reports the speed (an AI or the physics moves the car)
  float maxSpeed = 14.0f;  ///< m/s at full throttle
  float acceleration = 6.0f;               ///< m/s² toward the wanted speed
  float turnRate = 60.0f;                  ///< degrees per second at full steering
  float throttle = 0.0f;                   ///< -1 .. 1 (driving by hand)
  float steering = 0.0f;                   ///< -1 .. 1
  bool autoDrive = false;                  ///< drive the waypoint loop at cruiseSpeed instead
  float cruiseSpeed = 8.0f;                ///< m/s
  std::vector<Ref<GameObject>> waypoints;  ///< loop driven in order when autoDrive
  int nextWaypoint = 0;                    ///< index of the waypoint it is heading for
  float waypointRadius = 4.0f;             ///< metres at which a waypoint counts as reached
  float uprightDelay = 2.0f;               ///< seconds tipped over before it rights itself
  float uprightLift = 0.8f;                ///< metres it is lifted when set back on its wheels
  /// Metres below the last place it stood steady at which a car counts as fallen out of the world
  /// (through the floor after a hard hit): it is set back there, on its wheels, at rest. No drop
  /// of the sea floor is this deep.
  float fallLimit = 30.0f;

  void fixedUpdate() override;

  static void reflect(ClassBuilder<CarController>& c);

 private:
  /// True when the car is tipped over; rights it once that has lasted uprightDelay.
  bool tippedOver(Rigidbody& rb, float dt);
  bool fellOut(Rigidbody& rb);
  float driveSpeed_ = 0.0f;
  float tippedFor_ = 0.0f;  // seconds it has lain on its side or back
  bool hasSteady_ = false;  // steady_ holds a place
  glm::vec3 steady_{0.0f};  // the last place it stood upright and not falling
};

}  // namespace dq::kit
