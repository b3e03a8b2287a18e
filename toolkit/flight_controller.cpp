/*
 * Turns stick, turn, throttle and brake input into the bike's attitude and velocity. TurnControl,
 * SpeedUp and SlowDown act at once, on the rotation or on `speed`, and scale by the frame time, so
 * they are meant to be called every frame while held. AxisControl only stores the stick.
 * lateUpdate then reads the rotation back as angles, applies the stick and the height limits, and
 * hands the resulting velocity to the body or the transform.
 */
#include "toolkit/flight_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace dq::kit {

namespace {
// The finite test comes first because std::clamp would hand a NaN straight back; infinity also
// becomes 0, not 1.
float clampUnit(float v) {
  return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

void FlightController::start() {
  if (!WeaponControl) WeaponControl = gameObject().getComponent<WeaponSwitcher>();
}

// The stick is held until the next call: lateUpdate does not clear it, so a caller must send zero
// to centre it.
void FlightController::AxisControl(glm::vec2 axis) {
  axis_ = {clampUnit(axis.x), clampUnit(axis.y)};
}

void FlightController::TurnControl(float turn) {
  const float yaw = clampUnit(turn) * yawRate * time().deltaTime;
  if (yaw != 0.0f) transform().rotate({0.0f, yaw, 0.0f}, false);
}

void FlightController::SpeedUp(float throttle) {
  // Zero passes on purpose and still gains half the acceleration: with 12 m/s² that is 6 m/s² at
  // throttle 0 and 12 at throttle 1.
  if (!std::isfinite(throttle) || throttle < 0.0f) return;
  // Several calls in a frame keep the largest throttle here, while each of them adds its own gain
  // to `speed`.
  throttleIn_ = std::max(throttleIn_, std::min(throttle, 1.0f));
  const float gain = acceleration * (0.5f + 0.5f * std::min(throttle, 1.0f)) * time().deltaTime;
  speed = std::min(speedMax, speed + gain);
}

void FlightController::SlowDown(float brake) {
  if (!std::isfinite(brake) || brake <= 0.0f) return;
  speed = std::max(0.0f, speed - brakeDeceleration * std::min(brake, 1.0f) * time().deltaTime);
}

void FlightController::lateUpdate() {
  const float dt = time().deltaTime;
  if (dt <= 0.0f) return;
  // Publishes the gathered throttle and empties the collector for the next frame. A step with no
  // frame time returns above and leaves both as they were.
  throttle_ = throttleIn_;
  throttleIn_ = 0.0f;
  Transform& t = transform();
  // Work in heading, pitch and bank so the bike never ends upside down.
  const glm::vec3 euler = Transform::toEuler(t.rotation());
  // Brings 0..360 to -180..180, so that clamping and levelling work around zero: 350 becomes -10,
  // which the negation below turns into 10 degrees of nose up.
  auto signedAngle = [](float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; };
  float pitch = -signedAngle(euler.x);
  float heading = euler.y;
  float bank = -signedAngle(euler.z);
  if (SimpleControl) {
    const float want = axis_.x * maxBank;
    // Closes a share of the gap each step; the cap at 1 keeps a long frame from overshooting. From
    // level with 40 wanted and dt 0.02, the bank grows by 40 * 0.08 = 3.2 degrees.
    bank += (want - bank) * std::min(1.0f, 4.0f * dt);
  } else {
    bank += axis_.x * rollRate * dt;
    if (std::fabs(axis_.x) < 0.05f) bank -= bank * std::min(1.0f, levelRate * dt);
    bank = std::clamp(bank, -80.0f, 80.0f);
    // The turn follows the sine of the bank: 30 degrees gives half of bankTurnRate, and a left
    // bank turns left.
    heading += std::sin(glm::radians(bank)) * bankTurnRate * dt;
  }
  pitch = std::clamp(pitch + axis_.y * pitchRate * dt, -maxPitch, maxPitch);
  const float height = t.position().y;
  const bool atCeiling = height >= ceiling;
  // A floor at or above the ceiling is ignored, so the two limits cannot both hold in one step.
  const bool atFloor = height <= floorHeight && floorHeight < ceiling;
  // Takes back as much as a full stick can add in one step, and stops at level instead of tipping
  // the nose over.
  if (atCeiling && pitch > 0.0f) pitch -= std::min(pitch, pitchRate * dt);  // level off
  // Both values are negative, so the subtraction raises the nose: at -10 degrees with a step of
  // 1.4 it gives -8.6, and it ends at 0.
  if (atFloor && pitch < 0.0f) pitch -= std::max(pitch, -pitchRate * dt);
  // Euler order Z, X, Y: bank (right positive is a negative Z turn), nose up is a negative X turn.
  t.setRotation(Transform::fromEuler({-pitch, heading, -bank}));

  // Read after setRotation, so the velocity follows the nose as just turned.
  glm::vec3 want = t.forward() * speed;
  if (atCeiling && want.y > 0.0f) want.y = 0.0f;
  // Below the floor height it rises back at up to 4 m/s, whatever the nose and the speed say.
  if (atFloor) want.y = std::max(want.y, std::min(4.0f, (floorHeight - height) * 4.0f));
  auto* rb = gameObject().getComponent<Rigidbody>();
  if (rb && !rb->isKinematic()) {
    if (DirectVelocity) {
      rb->setVelocity(want);
    } else {
      // The acceleration is three times the missing velocity: 10 m/s short pulls at 30 m/s²,
      // fading as the gap closes.
      glm::vec3 pull = (want - rb->velocity()) * 3.0f;
      if (rb->useGravity()) pull.y += 9.81f;  // lift holds the bike up at any speed
      rb->addForce(pull, ForceMode::Acceleration);
    }
    // The attitude is set through the transform above, so spin picked up from collisions is
    // cleared each step.
    rb->setAngularVelocity(glm::vec3(0.0f));
  } else if (!rb) {
    t.setPosition(t.position() + want * dt);
  }
}

void FlightController::reflect(ClassBuilder<FlightController>& c) {
  c.name("FlightController")
      .base<Component>()
      .field("speed", &FlightController::speed)
      .field("speedMax", &FlightController::speedMax)
      .field("acceleration", &FlightController::acceleration)
      .field("rollRate", &FlightController::rollRate)
      .field("pitchRate", &FlightController::pitchRate)
      .field("yawRate", &FlightController::yawRate)
      .field("bankTurnRate", &FlightController::bankTurnRate)
      .field("maxBank", &FlightController::maxBank)
      .field("maxPitch", &FlightController::maxPitch)
      .field("ceiling", &FlightController::ceiling)
      .field("floorHeight", &FlightController::floorHeight)
      .field("brakeDeceleration", &FlightController::brakeDeceleration)
      .field("levelRate", &FlightController::levelRate)
      .field("SimpleControl", &FlightController::SimpleControl)
      .field("DirectVelocity", &FlightController::DirectVelocity)
      .field("WeaponControl", &FlightController::WeaponControl);
}

}  // namespace dq::kit
