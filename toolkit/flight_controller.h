#pragma once
// Arcade flight for the flying bike: a stick that rolls and pitches, a turn input, a throttle that
// speeds up toward the top speed, a brake that slows it, and a weapon switcher. A ceiling and a
// floor height keep it between the sea floor and the open water above.

#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/weapon_switcher.h"

namespace dq::kit {

/// Inputs arrive during the frame step (AxisControl, TurnControl, SpeedUp); the late step turns
/// the object and sets its velocity. With a Rigidbody on the object (gravity off is best) the
/// velocity goes to the body; without one the transform is moved. Units: m/s, degrees per second.
///
/// Two steering modes. Normal: stick x rolls the bike and the bank turns it, stick y pitches,
/// and the roll levels out by itself when the stick is let go. Simple: the bike banks to a fixed
/// angle with stick x (the caller also feeds x as a turn) and stays level otherwise.
class FlightController : public Component {
 public:
  float speed = 0.0f;          ///< current forward speed, m/s
  float speedMax = 45.0f;      ///< top speed, m/s
  float acceleration = 12.0f;  ///< m/s² at full throttle (half of it at throttle 0)
  float rollRate = 120.0f;     ///< degrees per second of roll at full stick (normal mode)
  float pitchRate = 70.0f;     ///< degrees per second of pitch at full stick
  float yawRate = 70.0f;       ///< degrees per second of turn per unit of turn input
  float bankTurnRate = 60.0f;  ///< degrees per second of turn at 90 degrees of bank (normal mode)
  float maxBank = 40.0f;       ///< degrees of bank at full stick (simple mode)
  float maxPitch = 60.0f;      ///< degrees the nose may be above or below the horizon
  float ceiling = 40.0f;       ///< world height it cannot climb above, so the sea floor stays in sight
  float floorHeight = 1.5f;    ///< world height it cannot sink below, so it never dives into the floor
  float brakeDeceleration = 30.0f;  ///< m/s² at full brake (more than the throttle's gain)
  float levelRate = 1.5f;      ///< 1/s: how fast the roll rights itself when the stick is centred
  bool SimpleControl = false;  ///< simple steering mode (see above)
  bool DirectVelocity =
      true;  ///< velocity set outright each step; off: pulled toward it by a force
  Ref<WeaponSwitcher> WeaponControl;  ///< its weapon switcher; found on the object when unset

  /// Steering stick: x rolls (right positive), y pitches (up positive: nose up); each -1..1.
  void AxisControl(glm::vec2 axis);
  /// Turns (yaw, right positive) by `turn` × yawRate × the frame time, at once.
  void TurnControl(float turn);
  /// Throttle: 0 or more accelerates toward speedMax for this frame; negative does nothing.
  void SpeedUp(float throttle);
  /// Brake: 0..1 slows the bike by brake × brakeDeceleration for this frame, down to a stop.
  void SlowDown(float brake);
  /// The throttle (0..1) the latest step flew with: the largest SpeedUp of that frame, 0 when
  /// none came (the thrusters' glow follows it).
  float throttle() const { return throttle_; }

  void start() override;
  void lateUpdate() override;

  static void reflect(ClassBuilder<FlightController>& c);

 private:
  glm::vec2 axis_{0.0f};
  float throttleIn_ = 0.0f;  // gathered from SpeedUp during the frame
  float throttle_ = 0.0f;    // what the latest step flew with
};

}  // namespace dq::kit
