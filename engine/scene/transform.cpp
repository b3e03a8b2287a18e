/*
 * Converts between Euler angles and quaternions and derives world poses from local ones. The local
 * position, rotation and scale are the stored truth: world setters convert through the parent into
 * a local value. refresh computes the cached world pose on demand, while invalidateTree pushes
 * staleness down to the descendants.
 */
#include "engine/scene/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/game_object.h"

namespace dq {
namespace {

// Brings an angle into [0, 360): -90 becomes 270 and 725 becomes 5. fmod keeps the sign of its
// input, hence the added turn.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;  // keep 359.99999 from showing as 360
  return d;
}

}  // namespace

glm::quat Transform::fromEuler(glm::vec3 d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::toEuler(glm::quat q) {
  // Rotation = Ry * Rx * Rz; read the angles back from its matrix (m[column][row]).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push this element just past 1, where asin gives NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: roll folds into yaw
    // With roll taken as zero the first column is (cos y, 0, -sin y), which yields the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = fromEuler(degrees);
  invalidate();
}

void Transform::refresh() const {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    // Refreshes stale ancestors first, which is what lets invalidate stop at a stale transform.
    const WorldPose& p = parent_->world();
    world_.matrix = p.matrix * local;
    world_.rotation = p.rotation * localRotation_;
    world_.scale = p.scale * localScale_;
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  stale_ = false;
}

void Transform::invalidateTree() {
  stale_ = true;
  // invalidate gets here only from a computed pose, so several changes between two reads raise the
  // version once.
  ++version_;
  for (GameObject* c : owner_.children()) c->transform().invalidate();
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::positionUnderParent() const {
  // Needs only the parent's pose, so this object's own cache may stay stale.
  return glm::vec3(parent_->world().matrix * glm::vec4(localPosition_, 1.0f));
}

void Transform::setPositionUnderParent(glm::vec3 world) {
  localPosition_ = glm::vec3(parent_->worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::setRotation(glm::quat world) {
  // Since world = parent * local, the local rotation is the parent's inverse times world.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  invalidate();
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(fromEuler(degrees)); }

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::translate(glm::vec3 delta, bool ownFrame) {
  // An own-frame delta is rotated but not scaled: length 2 moves 2 world units at whatever scale.
  setPosition(position() + (ownFrame ? rotation() * delta : delta));
}

void Transform::rotate(glm::vec3 degrees, bool ownFrame) {
  const glm::quat r = fromEuler(degrees);
  if (ownFrame) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    localRotation_ = glm::normalize(localRotation_ * r);
    invalidate();
  } else {
    setRotation(r * rotation());
  }
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 forward = target - position();
  if (glm::dot(forward, forward) < 1e-12f) return;
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(worldUp, forward);
  // Looking straight up with worldUp +Y makes the cross product zero; using -Z instead gives right
  // = +X and up = -Z.
  if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(0, 0, -1), forward);  // up parallel
  right = glm::normalize(right);
  const glm::vec3 up = glm::cross(forward, right);
  setRotation(glm::quat_cast(glm::mat3(right, up, forward)));
}

}  // namespace dq
