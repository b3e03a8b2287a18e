#pragma once
// The riding quad bike: four raycast wheels on springs hold a Rigidbody on the sea floor; the
// throttle drives, the brake slows, the steering turns the front wheels.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {

/// Needs a Rigidbody on its object. Each physics step, for every wheel: a ray from its mount point
/// straight down the bike's own axis finds the ground; the compressed spring and its damper push
/// the body up at the mount; at the contact, sideways slip is cancelled (grip), the motor drives
/// and the brake holds along the wheel's rolling direction. A bike with no wheel on the ground is
/// gently turned upright. Units: metres, newtons, seconds.
class BikeController : public Component {
 public:
  /// Wheel mount points in the bike's own axes; the first two are the steered front wheels.
  std::vector<glm::vec3> wheels{
      {-0.55f, 0.0f, 0.85f}, {0.55f, 0.0f, 0.85f}, {-0.55f, 0.0f, -0.8f}, {0.55f, 0.0f, -0.8f}};
  float suspensionLength = 0.45f;  ///< spring travel from mount to wheel centre at rest, m
  float wheelRadius = 0.35f;       ///< m
  float spring = 22000.0f;         ///< N per metre of compression, per wheel
  float damper = 2200.0f;          ///< N per m/s of compression speed, per wheel
  float motorForce = 3200.0f;      ///< N at full throttle, shared by the wheels on the ground
  float brakeForce = 4500.0f;      ///< N at full brake
  float maxSpeed = 24.0f;          ///< m/s; no drive beyond it
  float maxSteer = 32.0f;          ///< degrees of front wheel turn at full steering
  float grip = 0.9f;               ///< share of the sideways slip cancelled per step (0..1)
  float steerFalloffSpeed = 8.0f;  ///< m/s at which the wheel turn is halved (less steer when fast)
  float frontGripShare = 0.6f;     ///< front wheels' grip as a share of the rear's: the tail holds
  float yawDamping = 0.6f;         ///< share of the spin about up that the tyres take out per second
  float uprightTorque = 900.0f;    ///< N·m per radian of tilt while airborne
  /// Moves the body's centre of mass by this (own axes) from where it was when it started.
  glm::vec3 centerOfMassShift{0.0f};
  float shiftScale = 1.0f;  ///< metres the centre of mass moves per unit of centerOfMassShift

  // ---- inputs (set by code, or read from the controls when useControls) ----
  float throttle = 0.0f;                    ///< -1 (reverse) .. 1
  float steering = 0.0f;                    ///< -1 (left) .. 1 (right)
  float brake = 0.0f;                       ///< 0 .. 1
  bool useControls = true;                  ///< read the inputs from the named controls every step
  std::string throttleAxis = "Vertical";    ///< control axis for the throttle
  std::string steeringAxis = "Horizontal";  ///< control axis for the steering
  std::string brakeButton = "Brake";        ///< control button for the brake

  // ---- state ----
  float currentSpeed = 0.0f;  ///< m/s along the bike's forward axis (negative backwards)
  int wheelsOnGround = 0;     ///< wheels touching the ground at the last step

  void start() override;
  void fixedUpdate() override;

  static void reflect(ClassBuilder<BikeController>& c);

 private:
  glm::vec3 baseCenterOfMass_{0.0f};
  glm::vec3 appliedShift_{0.0f};
  bool warned_ = false;
};

}  // namespace dq::kit
