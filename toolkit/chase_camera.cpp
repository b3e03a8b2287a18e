#include "toolkit/chase_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/controls.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "toolkit/hierarchy.h"
#include "toolkit/kit_math.h"

namespace dq::kit {

namespace {

constexpr float kMinReach = 1.0f;  // metres: closer than this the target fills the view

/// 1 - e^(-dt/tau): the share of a gap an exponential ease closes in `dt`; tau 0 closes it all.
float easeShare(float dt, float tau) {
  return tau > 0.0f ? 1.0f - std::exp(-std::max(dt, 0.0f) / tau) : 1.0f;
}

}  // namespace

void ChaseCamera::onEnable() {
  placed_ = false;
  reach_ = -1.0f;
}

void ChaseCamera::look(float dt) {
  const Controls* controls = world().service<Controls>();
  if (controls && !lookButton.empty() && controls->button(lookButton)) {
    auto read = [&](const std::string& axis) {
      const float v = axis.empty() ? 0.0f : controls->axis(axis);
      return std::isfinite(v) ? v : 0.0f;
    };
    lookYaw_ = std::remainder(lookYaw_ + read(lookXAxis) * lookDegrees, 360.0f);
    lookPitch_ = std::clamp(lookPitch_ - read(lookYAxis) * lookDegrees, -25.0f, 60.0f);
    return;
  }
  const float k = easeShare(dt, returnTime);
  lookYaw_ -= lookYaw_ * k;
  lookPitch_ -= lookPitch_ * k;
}

float ChaseCamera::freeLength(const GameObject& t, glm::vec3 pivot, glm::vec3 place) {
  const glm::vec3 ray = place - pivot;
  const float length = glm::length(ray);
  PhysicsWorld* physics = world().service<PhysicsWorld>();
  if (!physics || !(length > 1e-4f)) return length;
  for (const RaycastHit& hit : physics->raycastAll(pivot, ray, length + clearance)) {
    if (hit.collider->gameObject().isWithin(t)) continue;
    // Cars and wrecks drive through the view and pass; rocks, walls and the floor stay.
    if (hit.rigidbody && !hit.rigidbody->isKinematic()) continue;
    if (hit.rigidbody && hit.rigidbody->gameObject().isWithin(t)) continue;
    return std::max(0.0f, hit.distance - clearance);
  }
  return length;
}

void ChaseCamera::lateUpdate() {
  GameObject* t = followedObject(world(), target, targetTag, chased_);
  chased_ = t;
  if (!t) return;
  const Transform& tt = t->transform();
  const glm::vec3 at = tt.position();
  if (!isFiniteVec(at)) return;
  const float dt = time().deltaTime;

  glm::vec3 flat = tt.forward();
  flat.y = 0.0f;
  // Pointing straight up or down the target has no heading; the last one is kept.
  if (glm::dot(flat, flat) > 1e-4f) heading_ = glm::normalize(flat);

  look(dt);
  // The look swing turns the place behind round the target and lifts or lowers it.
  const float yaw = glm::radians(lookYaw_);
  const float pitch = glm::radians(lookPitch_);
  const glm::vec3 back(-heading_.x * std::cos(yaw) - heading_.z * std::sin(yaw), 0.0f,
                       -heading_.z * std::cos(yaw) + heading_.x * std::sin(yaw));
  // The offset from the target is what lags, not the position: the rig keeps up with a target
  // at any speed and swings round behind it when it turns.
  const glm::vec3 wanted =
      back * distance * std::cos(pitch) + glm::vec3(0.0f, height + distance * std::sin(pitch), 0.0f);
  const bool jumped = glm::length(at - lastTargetPosition_) > snapDistance;
  lastTargetPosition_ = at;
  const bool snap = !placed_ || jumped || !(smoothTime > 0.0f);
  if (snap) {
    offset_ = wanted;
    placed_ = true;
  } else {
    offset_ += (wanted - offset_) * easeShare(dt, smoothTime);
  }

  const glm::vec3 pivot = at + glm::vec3(0.0f, lookHeight, 0.0f);
  glm::vec3 place = at + offset_;
  place.y = std::max(place.y, floorHeight);
  const glm::vec3 toPlace = place - pivot;
  const float full = glm::length(toPlace);
  if (full > 1e-4f) {
    const float free =
        std::clamp(freeLength(*t, pivot, place), std::min(kMinReach, full), full);
    const bool blocked = free < full - 1e-3f;
    // In at once when something comes between; back out with the rig's own smoothing.
    if (snap) {
      reach_ = blocked ? free : -1.0f;
    } else if (reach_ >= 0.0f || blocked) {
      float r = reach_ < 0.0f ? full : reach_;
      r = free < r ? free : r + (free - r) * easeShare(dt, smoothTime);
      reach_ = (!blocked && r >= full - 0.01f) ? -1.0f : r;
    }
    if (reach_ >= 0.0f) place = pivot + toPlace * (reach_ / full);
  }
  place.y = std::max(place.y, floorHeight);
  Transform& own = transform();
  own.setPosition(place);
  own.lookAt(pivot);
}

void ChaseCamera::reflect(ClassBuilder<ChaseCamera>& c) {
  c.name("ChaseCamera")
      .base<Component>()
      .field("target", &ChaseCamera::target)
      .field("targetTag", &ChaseCamera::targetTag)
      .field("distance", &ChaseCamera::distance)
      .field("height", &ChaseCamera::height)
      .field("lookHeight", &ChaseCamera::lookHeight)
      .field("smoothTime", &ChaseCamera::smoothTime)
      .field("snapDistance", &ChaseCamera::snapDistance)
      .field("clearance", &ChaseCamera::clearance)
      .field("floorHeight", &ChaseCamera::floorHeight)
      .field("lookButton", &ChaseCamera::lookButton)
      .field("lookXAxis", &ChaseCamera::lookXAxis)
      .field("lookYAxis", &ChaseCamera::lookYAxis)
      .field("lookDegrees", &ChaseCamera::lookDegrees)
      .field("returnTime", &ChaseCamera::returnTime)
      .property("chased", [](const ChaseCamera& cam) { return cam.chased_; })
      .property("lookYaw", &ChaseCamera::lookYaw)
      .property("lookPitch", &ChaseCamera::lookPitch);
}

}  // namespace dq::kit
