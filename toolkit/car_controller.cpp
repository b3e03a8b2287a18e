#include "toolkit/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "toolkit/kit_math.h"

namespace dq::kit {

bool CarController::tippedOver(Rigidbody& rb, float dt) {
  Transform& t = transform();
  if (t.up().y > 0.5f || rb.isKinematic()) {  // within 60 degrees of upright
    tippedFor_ = 0.0f;
    return false;
  }
  // Lying still counts; rolling or sliding the clock waits, so it is not righted in mid-tumble.
  if (speed < 1.5f && glm::length(rb.angularVelocity()) < 1.5f) tippedFor_ += dt;
  if (tippedFor_ < uprightDelay) return true;
  tippedFor_ = 0.0f;
  // The heading it pointed along, from its nose or, nose up or down, from its roof.
  glm::vec3 heading = t.forward();
  heading.y = 0.0f;
  if (glm::dot(heading, heading) < 1e-4f) heading = glm::vec3(t.up().x, 0.0f, t.up().z);
  if (glm::dot(heading, heading) < 1e-4f) heading = {0.0f, 0.0f, 1.0f};
  t.setRotation(lookRotation(glm::normalize(heading)));
  t.setPosition(t.position() + glm::vec3(0.0f, uprightLift, 0.0f));
  rb.setVelocity(glm::vec3(0.0f));
  rb.setAngularVelocity(glm::vec3(0.0f));
  return false;
}

bool CarController::fellOut(Rigidbody& rb) {
  Transform& t = transform();
  const glm::vec3 at = t.position();
  if (!hasSteady_ || (t.up().y > 0.5f && std::fabs(rb.velocity().y) < 2.0f)) {
    hasSteady_ = true;
    steady_ = at;
    return false;
  }
  if (at.y > steady_.y - fallLimit) return false;
  glm::vec3 heading = t.forward();
  heading.y = 0.0f;
  if (glm::dot(heading, heading) < 1e-4f) heading = {0.0f, 0.0f, 1.0f};
  t.setRotation(lookRotation(glm::normalize(heading)));
  t.setPosition(steady_ + glm::vec3(0.0f, uprightLift, 0.0f));
  rb.setVelocity(glm::vec3(0.0f));
  rb.setAngularVelocity(glm::vec3(0.0f));
  return true;
}

void CarController::fixedUpdate() {
  auto* rb = gameObject().getComponent<Rigidbody>();
  if (!rb) return;
  speed = glm::length(rb->velocity());
  const float dt = time().deltaTime;
  if (!rb->isKinematic() && fellOut(*rb)) return;
  if (tippedOver(*rb, dt) || !driven || rb->isKinematic()) return;
  Transform& t = transform();
  glm::vec3 fwd = t.forward();
  fwd.y = 0.0f;
  if (glm::dot(fwd, fwd) < 1e-6f) return;  // on its nose or back: leave it to the physics
  fwd = glm::normalize(fwd);

  float wanted = 0.0f;
  float turn = 0.0f;
  if (autoDrive && !waypoints.empty()) {
    nextWaypoint = std::clamp(nextWaypoint, 0, int(waypoints.size()) - 1);
    if (GameObject* wp = waypoints[size_t(nextWaypoint)].get()) {
      glm::vec3 to = wp->transform().position() - t.position();
      to.y = 0.0f;
      if (glm::length(to) < waypointRadius) {
        nextWaypoint = (nextWaypoint + 1) % int(waypoints.size());
      } else {
        const float side =
            glm::cross(fwd, glm::normalize(to)).y;  // > 0: the waypoint is to the right
        turn = std::clamp(side * 3.0f, -1.0f, 1.0f);
      }
    } else {
      nextWaypoint = (nextWaypoint + 1) % int(waypoints.size());
    }
    wanted = cruiseSpeed;
  } else {
    wanted = (std::isfinite(throttle) ? std::clamp(throttle, -1.0f, 1.0f) : 0.0f) * maxSpeed;
    turn = std::isfinite(steering) ? std::clamp(steering, -1.0f, 1.0f) : 0.0f;
  }
  const glm::vec3 v = rb->velocity();
  const float forwardSpeed = glm::dot(v, fwd);
  if (turn != 0.0f && std::fabs(forwardSpeed) > 0.3f)
    t.rotate({0.0f, turn * turnRate * dt * (forwardSpeed < 0.0f ? -1.0f : 1.0f), 0.0f}, false);
  // The drive keeps its own speed, so ground friction does not eat each step's gain; a car
  // stopped or thrown by a crash takes up from what it really does.
  if (std::fabs(forwardSpeed - driveSpeed_) > 3.0f) driveSpeed_ = forwardSpeed;
  const float step = acceleration * dt;
  driveSpeed_ += std::clamp(wanted - driveSpeed_, -step, step);
  glm::vec3 heading = t.forward();
  heading.y = 0.0f;
  heading = glm::normalize(heading);
  rb->setVelocity(heading * driveSpeed_ + glm::vec3(0.0f, v.y, 0.0f));
  // The heading is steered here; contacts and ground friction must not tip or spin the car.
  rb->setAngularVelocity(glm::vec3(0.0f));
}

void CarController::reflect(ClassBuilder<CarController>& c) {
  c.name("CarController")
      .base<Component>()
      .field("speed", &CarController::speed)
      .field("driven", &CarController::driven)
      .field("maxSpeed", &CarController::maxSpeed)
      .field("acceleration", &CarController::acceleration)
      .field("turnRate", &CarController::turnRate)
      .field("throttle", &CarController::throttle)
      .field("steering", &CarController::steering)
      .field("autoDrive", &CarController::autoDrive)
      .field("cruiseSpeed", &CarController::cruiseSpeed)
      .field("waypoints", &CarController::waypoints)
      .field("nextWaypoint", &CarController::nextWaypoint)
      .field("waypointRadius", &CarController::waypointRadius)
      .field("uprightDelay", &CarController::uprightDelay)
      .field("uprightLift", &CarController::uprightLift)
      .field("fallLimit", &CarController::fallLimit);
}

}  // namespace dq::kit
