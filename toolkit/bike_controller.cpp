/*
 * Holds a rigid body up on one ray per wheel and works out its forces afresh in each physics step.
 * start() records the body's own centre of mass; each step then settles the inputs, moves that
 * centre if the shift changed, and takes the wheels in turn. A wheel's spring load comes first
 * because it also limits the sideways grip, while drive and brake are summed into one force along
 * the rolling direction. The number of wheels that found ground then decides between yaw damping
 * and the righting torque.
 */
#include "toolkit/bike_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/controls.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq::kit {

// The centre read here is the base for later shifts, so this must run before fixedUpdate() first
// moves it.
void BikeController::start() {
  if (auto* rb = gameObject().getComponent<Rigidbody>()) baseCenterOfMass_ = rb->centerOfMass();
  appliedShift_ = glm::vec3(0.0f);
}

void BikeController::fixedUpdate() {
  auto* rb = gameObject().getComponent<Rigidbody>();
  PhysicsWorld* physics = world().service<PhysicsWorld>();
  if (!rb || !physics) {
    // warned_ is never cleared, so the message is logged once rather than at each step.
    if (!warned_) {
      warned_ = true;
      Log::warning("BikeController on '" + gameObject().path() +
                   "' needs a Rigidbody and a physics world; it does nothing");
    }
    return;
  }
  if (useControls) {
    if (const Controls* controls = world().service<Controls>()) {
      throttle = controls->axis(throttleAxis);
      steering = controls->axis(steeringAxis);
      brake = controls->button(brakeButton) ? 1.0f : 0.0f;
    }
  }
  // std::clamp lets NaN through, and a NaN force would spoil the body's motion, so non-finite
  // inputs become zero first.
  throttle = std::isfinite(throttle) ? std::clamp(throttle, -1.0f, 1.0f) : 0.0f;
  steering = std::isfinite(steering) ? std::clamp(steering, -1.0f, 1.0f) : 0.0f;
  brake = std::isfinite(brake) ? std::clamp(brake, 0.0f, 1.0f) : 0.0f;
  // The shift is added to the recorded base, not to the current centre, so repeated changes do not
  // pile up.
  if (centerOfMassShift * shiftScale != appliedShift_) {
    appliedShift_ = centerOfMassShift * shiftScale;
    rb->setCenterOfMass(baseCenterOfMass_ + appliedShift_);
  }

  const float dt = time().deltaTime;
  const Transform& t = transform();
  const glm::vec3 up = t.up();
  const glm::vec3 forward = t.forward();
  const float reach = suspensionLength + wheelRadius;
  const float wheelCount = float(std::max<size_t>(1, wheels.size()));
  const float perWheelMass = rb->mass() / wheelCount;
  currentSpeed = glm::dot(rb->velocity(), forward);
  wheelsOnGround = 0;
  // Less turn at speed, so full steering at the top speed bends the path instead of spinning.
  const float steerScale =
      1.0f / (1.0f + std::fabs(currentSpeed) / std::max(steerFalloffSpeed, 0.1f));

  for (size_t i = 0; i < wheels.size(); ++i) {
    const glm::vec3 mount = t.transformPoint(wheels[i]);
    const RaycastHit* ground = nullptr;
    auto hits = physics->raycastAll(mount, -up, reach);
    // Hits on the bike's own body are passed over and the first other one is taken as the ground,
    // which counts on hits coming nearest first.
    for (const RaycastHit& h : hits) {
      if (h.rigidbody == rb) continue;
      ground = &h;
      break;
    }
    if (!ground) continue;
    ++wheelsOnGround;
    const float compression = reach - ground->distance;
    // Measured from the bodies' motion rather than from the last step's compression, so a wheel
    // that lands already deep in its travel is not kicked by a huge damper force.
    glm::vec3 groundVelocity(0.0f);
    if (ground->rigidbody) groundVelocity = ground->rigidbody->pointVelocity(ground->point);
    const float compressionSpeed = -glm::dot(rb->pointVelocity(mount) - groundVelocity, up);
    // With the defaults reach is 0.8 m, so ground at 0.6 m compresses the spring 0.2 m and gives
    // 4400 N before damping. The floor at zero keeps a fast rebound from pulling the bike down.
    const float load = std::max(0.0f, spring * compression + damper * compressionSpeed);
    rb->addForceAtPosition(up * load, mount);

    // Rolling direction of this wheel along the ground.
    glm::vec3 roll = forward;
    if (i < 2) roll = glm::angleAxis(glm::radians(steering * maxSteer * steerScale), up) * roll;
    roll = roll - ground->normal * glm::dot(roll, ground->normal);
    if (glm::dot(roll, roll) < 1e-8f) continue;
    roll = glm::normalize(roll);
    const glm::vec3 side = glm::normalize(glm::cross(ground->normal, roll));
    const glm::vec3 v = rb->pointVelocity(ground->point);
    const glm::vec3 at = mount - up * (suspensionLength * 0.5f);  // above the contact: less tipping
    // Grip: cancel this wheel's share of sideways slip, no more than the load allows.
    const float wheelGrip = i < 2 ? grip * frontGripShare : grip;
    // Slip speed times the wheel's share of mass over dt is the force that would end the slide
    // within one step; grip takes a part of it.
    float sideForce = -glm::dot(v, side) * perWheelMass * wheelGrip / dt;
    // The weight term leaves some grip even when the spring load is zero.
    const float limit = load * 1.5f + perWheelMass * 9.81f;
    sideForce = std::clamp(sideForce, -limit, limit);
    rb->addForceAtPosition(side * sideForce, at);
    // Drive and brake along the rolling direction.
    const float rolling = glm::dot(v, roll);
    float drive = 0.0f;
    // Reverse drive stops at 0.4 of maxSpeed, 9.6 m/s by default. The force is divided by all
    // wheels, so with two of four in the air only half of it reaches the ground.
    if (throttle > 0.0f ? currentSpeed < maxSpeed : currentSpeed > -maxSpeed * 0.4f)
      drive = throttle * motorForce / wheelCount;
    // Capped at the force that stops this wheel's share of mass in one step, so the brake does not
    // push the bike backwards.
    if (brake > 0.0f && std::fabs(rolling) > 0.05f)
      drive -= std::copysign(
          std::min(brake * brakeForce / wheelCount, std::fabs(rolling) * perWheelMass / dt),
          rolling);
    if (drive != 0.0f) rb->addForceAtPosition(roll * drive, at);
  }

  if (wheelsOnGround > 0 && yawDamping > 0.0f) {
    // Tyres on the ground resist spinning about the vertical: the arcade feel of a quad bike.
    const glm::vec3 spin = up * glm::dot(rb->angularVelocity(), up);
    rb->addTorque(-spin * yawDamping * rb->mass() * float(wheelsOnGround) / wheelCount);
  }
  if (wheelsOnGround == 0 && uprightTorque > 0.0f) {
    // The cross product's length is the sine of the tilt: 30 degrees gives half of uprightTorque,
    // and an upright bike gets none.
    const glm::vec3 axis = glm::cross(up, glm::vec3(0, 1, 0));
    rb->addTorque(axis * uprightTorque);
  }
}

void BikeController::reflect(ClassBuilder<BikeController>& c) {
  c.name("BikeController")
      .base<Component>()
      .field("wheels", &BikeController::wheels)
      .field("suspensionLength", &BikeController::suspensionLength)
      .field("wheelRadius", &BikeController::wheelRadius)
      .field("spring", &BikeController::spring)
      .field("damper", &BikeController::damper)
      .field("motorForce", &BikeController::motorForce)
      .field("brakeForce", &BikeController::brakeForce)
      .field("maxSpeed", &BikeController::maxSpeed)
      .field("maxSteer", &BikeController::maxSteer)
      .field("grip", &BikeController::grip)
      .field("steerFalloffSpeed", &BikeController::steerFalloffSpeed)
      .field("frontGripShare", &BikeController::frontGripShare)
      .field("yawDamping", &BikeController::yawDamping)
      .field("uprightTorque", &BikeController::uprightTorque)
      .field("centerOfMassShift", &BikeController::centerOfMassShift)
      .field("shiftScale", &BikeController::shiftScale)
      .field("throttle", &BikeController::throttle)
      .field("steering", &BikeController::steering)
      .field("brake", &BikeController::brake)
      .field("useControls", &BikeController::useControls)
      .field("throttleAxis", &BikeController::throttleAxis)
      .field("steeringAxis", &BikeController::steeringAxis)
      .field("brakeButton", &BikeController::brakeButton)
      .field("currentSpeed", &BikeController::currentSpeed)
      .field("wheelsOnGround", &BikeController::wheelsOnGround);
}

}  // namespace dq::kit
