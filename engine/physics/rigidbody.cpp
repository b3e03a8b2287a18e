/*
 * Keeps one body's settings and queued forces, and hands them to the physics while the component
 * is registered. Between onEnable and onDisable, physics_ carries changed settings to the world
 * and body_ leads to the live Bullet body. Velocities reach a dynamic Bullet body at once, while
 * forces and torques only add up in one sum per mode until the next step. With no body yet, the
 * fields hold the values, so everything can be set beforehand.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {

namespace detail {
void warnNoPhysics(World& world, const GameObject& object);
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // Passes false for reports, unlike onDisable: the object is already being torn down, so no
  // receiver may be handed it.
  if (physics_) physics_->removeRigidbody(*this, false);
}

void Rigidbody::onEnable() {
  if (PhysicsWorld* p = world().service<PhysicsWorld>()) {
    p->addRigidbody(*this);
  } else {
    detail::warnNoPhysics(world(), gameObject());
  }
}

void Rigidbody::onDisable() {
  if (physics_) physics_->removeRigidbody(*this, true);
}

bool Rigidbody::isSimulated() const {
  // NaN fails the comparison and infinity fails isfinite. Bullet treats mass 0 as immovable, so
  // such a body can't count as dynamic.
  return !kinematic_ && mass_ > 0.0f && std::isfinite(mass_);
}

void Rigidbody::settingsChanged() {
  if (physics_) physics_->rigidbodyChanged(*this);
}

void Rigidbody::clearPending() {
  force_ = acceleration_ = impulse_ = velocityChange_ = glm::vec3(0.0f);
  torque_ = angularAcceleration_ = angularImpulse_ = angularChange_ = glm::vec3(0.0f);
  hasPending_ = false;
}

bool Rigidbody::checkInput(glm::vec3 v, const char* what) {
  if (isFinite(v)) return true;
  // One flag serves all inputs: after a bad force, a bad velocity is dropped silently. Callers
  // must leave their state untouched on false.
  if (!warnedInput_) {
    warnedInput_ = true;
    Log::warning(std::string("Physics: Rigidbody on '") + gameObject().path() +
                 "' was given a non-finite " + what + "; ignored");
  }
  return false;
}

// ---- settings ----

void Rigidbody::setMass(float kg) {
  if (kg == mass_) return;
  mass_ = kg;
  // Re-arms the bad-mass warning only if the body now simulates; a kinematic one leaves the flag
  // as it was.
  if (isSimulated()) warnedMass_ = false;
  settingsChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // addForce doesn't look at kinematic_, so without this, forces queued before the switch could
  // kick the body after it.
  clearPending();
  settingsChanged();
}

void Rigidbody::setUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  settingsChanged();
}

void Rigidbody::setDrag(float drag) {
  // -1 becomes 0; NaN or infinity keeps the old drag. Without the finite test, std::max would turn
  // NaN into 0.
  drag_ = std::isfinite(drag) ? std::max(0.0f, drag) : drag_;
  settingsChanged();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) ? std::max(0.0f, drag) : angularDrag_;
  settingsChanged();
}

void Rigidbody::setCenterOfMass(glm::vec3 local) {
  if (local == centerOfMass_ || !checkInput(local, "centre of mass")) return;
  centerOfMass_ = local;
  // Bullet puts a body's origin at its centre of mass, so moving the centre shifts the shapes
  // around it; a settings update would not do that.
  if (physics_) physics_->rigidbodyShapeChanged(*this);
}

void Rigidbody::setFreezeRotation(bool freeze) {
  if (freeze == freezeRotation_) return;
  freezeRotation_ = freeze;
  settingsChanged();
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
  maxAngularVelocity_ =
      std::isfinite(radiansPerSecond) ? std::max(0.0f, radiansPerSecond) : maxAngularVelocity_;
}

// ---- motion ----

btRigidBody* Rigidbody::bulletBody() const {
  return body_ && body_->inWorld ? body_->bt.get() : nullptr;
}

glm::vec3 Rigidbody::velocity() const {
  if (body_ && body_->bt) return toGlm(body_->bt->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(glm::vec3 v) {
  if (!checkInput(v, "velocity") || kinematic_) return;
  // Stored even without a body, where it is the only record of the requested velocity.
  velocity_ = v;
  if (body_ && body_->bt && body_->kind == BodyKind::Dynamic) {
    body_->bt->setLinearVelocity(toBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so it would stay put.
    body_->bt->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (body_ && body_->bt) return toGlm(body_->bt->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(glm::vec3 w) {
  if (!checkInput(w, "angular velocity") || kinematic_) return;
  const float len = glm::length(w);
  // Scales the whole vector to keep the axis: with limit 7, (0, 14, 0) becomes (0, 7, 0). The
  // limit is never negative, so len is above 0 here.
  if (len > maxAngularVelocity_) w *= maxAngularVelocity_ / len;
  if (freezeRotation_) w = glm::vec3(0.0f);
  angularVelocity_ = w;
  if (body_ && body_->bt && body_->kind == BodyKind::Dynamic) {
    body_->bt->setAngularVelocity(toBt(w));
    body_->bt->activate(true);
  }
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  const Pose p = worldPose(transform());
  // Scale, then rotation, then position: an unrotated object at (0, 3, 0) with scale 2 and centre
  // (0, -0.5, 0) gives (0, 2, 0).
  return p.position + p.rotation * (centerOfMass_ * p.scale);
}

glm::vec3 Rigidbody::pointVelocity(glm::vec3 worldPoint) const {
  // Turning at (0, 2, 0) rad/s, a point 1 m along +x from the centre gains (0, 0, -2) m/s.
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  if (!checkInput(force, "force")) return;
  // The modes turn into velocity differently, so their sums must stay apart until the step applies
  // them.
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      acceleration_ += force;
      break;
    case ForceMode::Impulse:
      impulse_ += force;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += force;
      break;
  }
  hasPending_ = true;
}

void Rigidbody::addRelativeForce(glm::vec3 force, ForceMode mode) {
  // Turned by the rotation at the time of the call; turning the object before the step doesn't
  // redirect the force.
  addForce(worldPose(transform()).rotation * force, mode);
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
  if (!checkInput(torque, "torque")) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += torque;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      angularChange_ += torque;
      break;
  }
  hasPending_ = true;
}

void Rigidbody::addRelativeTorque(glm::vec3 torque, ForceMode mode) {
  addTorque(worldPose(transform()).rotation * torque, mode);
}

void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  // Both are checked before anything is queued, so a bad point can't leave a push without its
  // torque.
  if (!checkInput(force, "force") || !checkInput(worldPoint, "force position")) return;
  addForce(force, mode);
  addTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::addExplosionForce(float force, glm::vec3 center, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
    // Called just for its warning; at least one component is non-finite, so it surely fails.
    checkInput(glm::vec3(force, radius, upwardsModifier), "explosion");
    return;
  }
  if (!checkInput(center, "explosion centre")) return;
  const glm::vec3 com = worldCenterOfMass();
  const float distance = glm::length(com - center);
  if (radius > 0.0f && distance > radius) return;
  // Only the direction uses the lowered point; distance and falloff keep the real centre. With
  // centre at the origin, body at (3, 0, 0) and modifier 4, the direction is (0.6, 0.8, 0); radius
  // 6 and force 100 then give (30, 40, 0).
  const glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 dir = com - from;
  const float len = glm::length(dir);
  // Dividing by a length near zero could give NaN, so a body at the aim point goes straight up.
  dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  addForce(dir * (force * falloff), mode);
}

bool Rigidbody::isSleeping() const {
  return body_ && body_->bt && body_->inWorld && body_->bt->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (body_ && body_->bt && body_->kind == BodyKind::Dynamic) body_->bt->activate(true);
}

void Rigidbody::reflect(ClassBuilder<Rigidbody>& c) {
  // Reflected writes go through the setters, so they get the same clamps and physics updates as
  // calls from code. Order matters: a velocity written while the body is kinematic is ignored.
  c.name("Rigidbody")
      .base<Component>()
      .property("mass", &Rigidbody::mass, &Rigidbody::setMass)
      .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
      .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
      .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
      .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
      .property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::setCenterOfMass)
      .property("freezeRotation", &Rigidbody::freezeRotation, &Rigidbody::setFreezeRotation)
      .property("maxAngularVelocity", &Rigidbody::maxAngularVelocity,
                &Rigidbody::setMaxAngularVelocity)
      .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
      .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity)
      .method("WakeUp", &Rigidbody::wakeUp);
}

}  // namespace dq
