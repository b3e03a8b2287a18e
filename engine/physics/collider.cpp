/*
 * Holds the settings the shapes share and links a collider to its PhysicsWorld. Enabling registers
 * it there, and while it is registered, setters pass changes on through physics_, which is null
 * otherwise; the values are then just stored. Body and shape are read back through body_, which
 * can still be null after registration while the collider waits for its body.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/world.h"

namespace dq {

namespace detail {
// One warning per World for components enabled where no PhysicsWorld was made. The mark is
// held by the World, so it goes with it.
struct NoPhysicsWarned {
  bool warned = false;
};

void warnNoPhysics(World& world, const GameObject& object) {
  // A reference into the World's own service, so setting it below silences later calls for that
  // World.
  bool& warned = world.services().obtain<NoPhysicsWarned>().warned;
  if (warned) return;
  warned = true;
  Log::warning("Physics: '" + object.path() +
               "' has a collider or rigidbody but its World has no PhysicsWorld; nothing collides");
}
}  // namespace detail

Collider::Collider() = default;

Collider::~Collider() {
  // physics_ is null unless the collider is still registered, so one that was never enabled has
  // nothing to remove.
  if (physics_) physics_->removeCollider(*this, false);
}

void Collider::onEnable() {
  if (PhysicsWorld* p = world().service<PhysicsWorld>()) {
    p->addCollider(*this);
  } else {
    detail::warnNoPhysics(world(), gameObject());
  }
}

void Collider::onDisable() {
  if (physics_) physics_->removeCollider(*this, true);
}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (physics_) physics_->colliderKindChanged(*this);
}

void Collider::setCenter(glm::vec3 center) {
  if (center == center_) return;
  center_ = center;
  shapeChanged();
}

void Collider::setLayer(int layer) {
  // Layers serve as bits of a 32-bit query mask, so 40 is stored as 31 and -1 as 0.
  layer_ = std::clamp(layer, 0, kLayerCount - 1);
}

void Collider::setFriction(float friction) {
  // A non-finite value keeps the old friction; a negative one becomes 0.
  friction_ = std::isfinite(friction) ? std::max(0.0f, friction) : friction_;
  if (physics_) physics_->colliderMaterialChanged(*this);
}

void Collider::setBounciness(float bounciness) {
  bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : bounciness_;
  if (physics_) physics_->colliderMaterialChanged(*this);
}

void Collider::shapeChanged() {
  // Clearing the mark lets a new setting that is also unusable be warned about again.
  warnedShape_ = false;
  if (physics_) physics_->colliderShapeChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return body_ ? body_->rigidbody : nullptr;
}

bool Collider::bounds(glm::vec3& min, glm::vec3& max) const {
  // A registered collider may still lack a built shape; min and max are left untouched on each
  // false return.
  if (!isInPhysics() || !body_->bt || !body_->shape) return false;
  btVector3 lo, hi;
  const btTransform& t = body_->bt->getWorldTransform();
  if (body_->compound) {
    auto* compound = static_cast<btCompoundShape*>(body_->shape.get());
    const auto it = std::find(body_->children.begin(), body_->children.end(), this);
    if (it == body_->children.end()) return false;
    // Entries in children line up with the compound's child shapes, so the position found here is
    // also the Bullet child index.
    const int i = int(it - body_->children.begin());
    // The child's transform is relative to the body: a body at (10, 0, 0) with an unrotated child
    // at (0, 2, 0) gives bounds around (10, 2, 0).
    compound->getChildShape(i)->getAabb(t * compound->getChildTransform(i), lo, hi);
  } else {
    body_->shape->getAabb(t, lo, hi);
  }
  min = toGlm(lo);
  max = toGlm(hi);
  return true;
}

void Collider::reflect(ClassBuilder<Collider>& c) {
  c.name("Collider")
      .base<Component>()
      .property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
      .property("center", &Collider::center, &Collider::setCenter)
      .property("layer", &Collider::layer, &Collider::setLayer)
      .property("friction", &Collider::friction, &Collider::setFriction)
      .property("bounciness", &Collider::bounciness, &Collider::setBounciness);
}

}  // namespace dq
