/*
 * Turns colliders into Bullet shapes and puts them on a body. build() picks one of two paths: a
 * collider's own body takes that collider's shape as it is, while a rigidbody's body gathers its
 * members as parts, works out the inertia from them and joins them in one shape. Both paths make
 * shapes through buildCollider() and end in install(), which points Bullet at the new shape before
 * the old one is freed. The parts list is filled and emptied within one rigidbody build.
 */
#include "engine/physics/shape_builder.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace dq {
namespace {

// The flag holds back repeats until buildCollider() succeeds and clears it, so a collider that
// fails ten rebuilds in a row logs once.
void warnShape(Collider& c, bool& warned, const std::string& problem) {
  if (warned) return;
  warned = true;
  Log::warning("Physics: " + c.classInfo().name() + " on '" + c.gameObject().path() + "' " +
               problem + "; it is left out");
}

}  // namespace

bool ShapeBuilder::build(PhysicsBody& b, const Pose& pose) {
  if (b.own) return buildOwn(b, pose);
  buildRigidbody(b, pose);
  return true;
}

bool ShapeBuilder::buildCollider(Collider& c, glm::vec3 scale, bool onRigidbody, ShapeBuild& out) {
  std::string problem;
  // Reporting success without leaving a shape counts as a failure too.
  if (!c.buildShape(out, scale, onRigidbody, problem) || !out.shape) {
    warnShape(c, c.warnedShape_, problem.empty() ? "makes no shape" : problem);
    return false;
  }
  c.warnedShape_ = false;
  return true;
}

bool ShapeBuilder::buildOwn(PhysicsBody& b, const Pose& pose) {
  Collider& c = *b.own;
  ShapeBuild sb;
  c.inShape_ = false;
  // Failing here leaves the body untouched; only the collider's inShape_ has changed.
  if (!buildCollider(c, glm::abs(pose.scale), false, sb)) return false;
  b.originOffset = sb.offset;
  b.children = {&c};
  b.compound = false;
  b.inertia = btVector3(0, 0, 0);
  install(b, std::move(sb.shape), {});
  // The old data goes only after install() has dropped the old shape, which may still point into
  // it.
  b.data.clear();
  if (sb.data) b.data.push_back(std::move(sb.data));
  c.inShape_ = true;
  return true;
}

void ShapeBuilder::buildRigidbody(PhysicsBody& b, const Pose& pose) {
  Rigidbody& rb = *b.rigidbody;
  const glm::vec3 com = rb.centerOfMass() * pose.scale;
  b.originOffset = isFinite(com) ? com : glm::vec3(0.0f);
  const glm::vec3 origin = pose.position + pose.rotation * b.originOffset;
  const glm::quat toBody = glm::inverse(pose.rotation);

  parts_.clear();
  bool direct = false;
  for (Collider* c : b.members) {
    c->inShape_ = false;
    const bool sameObject = &c->gameObject() == b.object;
    const Pose cp = sameObject ? pose : worldPose(c->gameObject().transform());
    if (!isFinite(cp)) {
      warnShape(*c, c->warnedShape_, "has a non-finite transform");
      continue;
    }
    ShapeBuild sb;
    if (!buildCollider(*c, glm::abs(cp.scale), true, sb)) continue;
    const glm::vec3 at = cp.position + cp.rotation * sb.offset;
    // If this stays the only part, equal offsets mean a relative position of zero and no relative
    // rotation, so the shape can be used without a compound.
    direct = sameObject && sb.offset == b.originOffset;
    parts_.push_back(
        Part{c, std::move(sb), toBody * (at - origin), glm::normalize(toBody * cp.rotation)});
  }
  direct = direct && parts_.size() == 1;

  const float mass = rb.mass() > 0.0f && std::isfinite(rb.mass()) ? rb.mass() : 1.0f;
  // Must run before the shapes are moved out of parts_, because it asks each of them for its
  // inertia.
  computeInertia(b, mass);

  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  b.children.clear();
  b.data.clear();
  if (parts_.empty()) {
    shape = std::make_unique<btEmptyShape>();
    b.compound = false;
  } else if (direct) {
    shape = std::move(parts_[0].build.shape);
    b.children = {parts_[0].collider};
    b.compound = false;
  } else {
    // The compound gets a bounding-box tree only above 8 parts.
    auto compound = std::make_unique<btCompoundShape>(parts_.size() > 8);
    for (auto& p : parts_) {
      // The compound keeps a raw pointer, so childShapes takes the ownership. b.children is filled
      // in the same order as the compound's child indices.
      compound->addChildShape(btTransform(toBt(p.rotation), toBt(p.position)), p.build.shape.get());
      b.children.push_back(p.collider);
      childShapes.push_back(std::move(p.build.shape));
    }
    shape = std::move(compound);
    b.compound = true;
  }
  for (auto& p : parts_) {
    p.collider->inShape_ = true;
    if (p.build.data) b.data.push_back(std::move(p.build.data));
  }
  parts_.clear();
  install(b, std::move(shape), std::move(childShapes));
}

void ShapeBuilder::computeInertia(PhysicsBody& b, float mass) {
  // Mass shared by volume, each part's own inertia turned into the body's axes, plus its distance
  // from the parts' common centre; Bullet keeps the diagonal.
  b.inertia = btVector3(0, 0, 0);
  b.inertiaMass = mass;
  if (parts_.empty()) {
    // A solid ball has 2/5 × mass × radius², and 0.4 × 0.5² gives the 0.1.
    const btScalar i = btScalar(0.1f * mass);  // a ball of 0.5 m
    b.inertia = btVector3(i, i, i);
    return;
  }
  float volume = 0.0f;
  for (auto& p : parts_) volume += std::max(0.0f, p.build.volume);
  masses_.clear();
  glm::vec3 centre(0.0f);
  for (auto& p : parts_) {
    // With mass 8 and volumes 1 and 3 the shares are 2 and 6; when no part has a volume, all get
    // equal shares.
    const float m = volume > 0.0f ? mass * std::max(0.0f, p.build.volume) / volume
                                  : mass / float(parts_.size());
    masses_.push_back(m);
    centre += p.position * m;
  }
  centre /= mass;
  glm::mat3 tensor(0.0f);
  for (size_t i = 0; i < parts_.size(); ++i) {
    btVector3 own(0, 0, 0);
    parts_[i].build.shape->calculateLocalInertia(masses_[i], own);
    const glm::mat3 r = glm::mat3_cast(parts_[i].rotation);
    glm::mat3 diag(0.0f);
    diag[0][0] = own.x();
    diag[1][1] = own.y();
    diag[2][2] = own.z();
    tensor += r * diag * glm::transpose(r);
    const glm::vec3 d = parts_[i].position - centre;
    // Parallel axis term: a part of mass 3 at d = (2, 0, 0) adds 0, 12 and 12 to the diagonal.
    tensor += masses_[i] * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
  }
  b.inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
}

void ShapeBuilder::install(PhysicsBody& b, std::unique_ptr<btCollisionShape> shape,
                           std::vector<std::unique_ptr<btCollisionShape>> childShapes) {
  if (!b.bt) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    b.bt = std::make_unique<btRigidBody>(info);
    // Leads from the Bullet object back to b by raw pointer, so b must keep its address while bt
    // is in use.
    b.bt->setUserPointer(&b);
    if (!b.own && b.rigidbody) {  // a rigidbody's velocity from before it was in the physics
      b.bt->setLinearVelocity(toBt(b.rigidbody->velocity_));
      b.bt->setAngularVelocity(toBt(b.rigidbody->angularVelocity_));
    }
  } else {
    b.bt->setCollisionShape(shape.get());
  }
  // The compound is freed before its children, since it points at them.
  b.shape = std::move(shape);
  b.childShapes = std::move(childShapes);
}

}  // namespace dq
