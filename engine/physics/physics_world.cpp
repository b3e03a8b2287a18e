/*
 * Runs a Bullet world for a scene world and keeps the two in agreement. Components that register
 * or change are mostly just queued or marked dirty; flush later makes their bodies and shapes,
 * before a step or a query. A step frees dead bodies, flushes, copies moved transforms into
 * Bullet, applies gathered forces, simulates, writes dynamic poses back and then reports contacts,
 * in that order. A body either gathers a rigidbody's solid colliders or serves one collider alone.
 * Destroyed bodies are only marked dead, so pointers to them hold until a later step begins.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_builder.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

// Two touching colliders use the average of their frictions and bouncinesses.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  // Frictions of 0.1 and 0.9 give 0.5, where Bullet's own rule would multiply them to 0.09.
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s
constexpr float kWakeMargin = 0.05f;    // m around a body that appears, leaves or changes

std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

// Damping Bullet applies as v *= (1 - d)^dt, chosen so one step of dt scales by 1 / (1 + drag dt).
btScalar dampingFor(float drag, float dt) {
  if (!(drag > 0.0f) || !(dt > 0.0f)) return 0;
  // With drag 2 and dt 0.5 the factor is 1 / (1 + 1) = 0.5 and the result 1 - 0.5^2 = 0.75; Bullet
  // then scales by (1 - 0.75)^0.5, which is 0.5 again.
  const double factor = 1.0 / (1.0 + double(drag) * double(dt));
  return btScalar(1.0 - std::pow(factor, 1.0 / double(dt)));
}

// A body whose object's pose cannot be used keeps its last one; said once until the pose is usable.
void warnPose(PhysicsBody& b) {
  // An unusable pose is met again at every step, so without the flag the log would fill up. The
  // flag is cleared when the sync next sees a changed, finite pose.
  if (b.warnedPose) return;
  b.warnedPose = true;
  Log::warning("Physics: '" + b.object->path() +
               "' has a non-finite position, rotation or scale; its body keeps its last pose");
}

btVector3 clampLength(const btVector3& v, float max) {
  // Shortens without turning: (3, 0, 4) with a max of 2 has length 5 and becomes (1.2, 0, 1.6).
  const btScalar len = v.length();
  if (len > btScalar(max) && len > 0) return v * (btScalar(max) / len);
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bullet's world and the pair filter
// ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Bullet {
  // Decides which bodies may meet at all, before Bullet looks closer.
  struct Filter final : btOverlapFilterCallback {
    const PhysicsWorld* owner = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      PhysicsBody* a = PhysicsBody::of(static_cast<btCollisionObject*>(p0->m_clientObject));
      PhysicsBody* b = PhysicsBody::of(static_cast<btCollisionObject*>(p1->m_clientObject));
      // An object that is no PhysicsBody falls back to Bullet's usual group and mask test.
      if (!a || !b) {
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
      }
      return owner->canPair(*a, *b);
    }
  };

  // The declaration order matters: the world keeps pointers to the four members above it, so they
  // must be built before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
};

// ---------------------------------------------------------------------------------------------
// Life of the world
// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world, PhysicsSettings settings)
    : world_(world),
      gravity_(settings.gravity),
      bullet_(std::make_unique<Bullet>()),
      shapes_(std::make_unique<ShapeBuilder>()),
      contacts_(std::make_unique<ContactTracker>(world, *this)),
      queries_(bullet_->world, [this] { flush(); }) {
  // These two callbacks are globals in Bullet, so they hold for every Bullet world in the process,
  // not just this one.
  gCalculateCombinedFrictionCallback = &averageFriction;
  gCalculateCombinedRestitutionCallback = &averageRestitution;
  bullet_->filter.owner = this;
  // Set before any body is added, so no pair is formed without asking canPair.
  bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet_->filter);
  bullet_->world.setGravity(toBt(gravity_));
  bullet_->world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
  // Only what moved needs its bounds again; the sync updates the rest by hand.
  bullet_->world.setForceUpdateAllAabbs(false);
  assert(!world_.service<PhysicsWorld>() && "a World has at most one PhysicsWorld; destroy the old one first");
  world_.provide(this);
  world_.addSubsystem(this);
  // Components enabled before the physics existed join now, in hierarchy order.
  for (Rigidbody* rb : world_.findObjectsOfType<Rigidbody>())
    if (rb->isActiveAndEnabled() && !rb->physics_) addRigidbody(*rb);
  for (Collider* c : world_.findObjectsOfType<Collider>())
    if (c->isActiveAndEnabled() && !c->physics_) addCollider(*c);
}

PhysicsWorld::~PhysicsWorld() {
  world_.removeSubsystem(this);
  world_.withdraw(this);
  // Components outlive us: they forget us without hearing anything.
  for (Collider* c : registered_) {
    c->physics_ = nullptr;
    c->body_ = nullptr;
    c->pending_ = false;
    c->inShape_ = false;
  }
  for (Rigidbody* rb : registeredBodies_) {
    rb->physics_ = nullptr;
    rb->body_ = nullptr;
  }
  for (auto& b : bodies_)
    if (b && b->inWorld) bullet_->world.removeRigidBody(b->bt.get());
  // Bullet's world holds plain pointers to the bodies, so they have all been taken out of it
  // before they are freed here.
  bodies_.clear();
}

void PhysicsWorld::setGravity(glm::vec3 g) {
  if (!isFinite(g)) {
    Log::warning("Physics: non-finite gravity ignored");
    return;
  }
  gravity_ = g;
  bullet_->world.setGravity(toBt(g));
  // Bullet changes only the bodies that are awake; sleeping ones get it here and wake up.
  for (auto& b : bodies_) {
    // Bodies skipped here need nothing: those without gravity keep zero, and one not built yet
    // takes gravity_ when applySettings runs.
    if (!b || b->dead || b->kind != BodyKind::Dynamic || !b->bt || !b->rigidbody->useGravity_)
      continue;
    b->bt->setGravity(toBt(g));
    b->bt->activate(true);
  }
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const {
  return &bullet_->world;
}

size_t PhysicsWorld::bodyCount() const {
  // Counts what is in Bullet now; colliders still waiting for a flush do not show.
  return size_t(bullet_->world.getNumCollisionObjects());
}

// ---------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
  // Only queues the collider. Flush picks its body, so many additions before the next step or
  // query share one build.
  c.physics_ = this;
  registered_.push_back(&c);
  c.pending_ = true;
  pendingColliders_.emplace_back(&c);
  needsFlush_ = true;
}

void PhysicsWorld::removeCollider(Collider& c, bool report) {
  std::erase(registered_, &c);
  // Voids an entry still in the queue, because flush skips colliders that are not pending.
  c.pending_ = false;
  // False means a report destroyed the collider, so `c` must not be touched any more.
  if (!detach(c, report)) return;
  c.physics_ = nullptr;
}

void PhysicsWorld::pend(Collider& c) {
  // A collider that a report has just unregistered is not queued again, and one already waiting is
  // not listed twice.
  if (c.physics_ != this || c.pending_) return;
  c.pending_ = true;
  pendingColliders_.emplace_back(&c);
  needsFlush_ = true;
}

void PhysicsWorld::colliderShapeChanged(Collider& c) {
  // A collider without a body may have been dropped because it made no shape; queueing it gives
  // the new shape a chance.
  if (c.body_) {
    c.body_->dirty = true;
  } else if (!c.pending_) {
    c.pending_ = true;
    pendingColliders_.emplace_back(&c);
  }
  needsFlush_ = true;
}

void PhysicsWorld::colliderKindChanged(Collider& c) {
  // Being a trigger decides whether the collider shares a rigidbody's body or gets its own, so it
  // leaves its body and is assigned afresh.
  if (detach(c, true)) pend(c);
}

void PhysicsWorld::colliderMaterialChanged(Collider& c) {
  // The whole body is done again, since its friction and bounciness are averages over its
  // colliders.
  if (c.body_ && c.body_->bt) applySettings(*c.body_);
}

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
  rb.physics_ = this;
  registeredBodies_.push_back(&rb);
  pendingRigidbodies_.emplace_back(&rb);
  needsFlush_ = true;
  // Colliders below it that belong to it now (they were static, or on a rigidbody further up).
  std::vector<Ref<Collider>> moving;
  // Colliders still pending are left out, as assign will find this rigidbody by itself. Those
  // under a deeper rigidbody stay with that one. The rest are gathered as Refs first, because the
  // reports detach sends can destroy colliders.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true))
    if (c->physics_ == this && !c->pending_ && nearestRigidbody(*c) == &rb) moving.emplace_back(c);
  for (auto& ref : moving)
    if (Collider* c = ref.get(); c && detach(*c, true)) pend(*c);
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb, bool report) {
  // Out of the lists first, so nothing done from a report can put colliders back on it.
  std::erase(registeredBodies_, &rb);
  // From here nearestRigidbody passes over it, so its colliders settle further up or become
  // static.
  rb.physics_ = nullptr;
  rb.velocity_ = glm::vec3(0.0f);
  rb.angularVelocity_ = glm::vec3(0.0f);
  PhysicsBody* body = rb.body_;
  rb.body_ = nullptr;
  if (!body) return;
  // Its colliders wait for a new home: static, or a rigidbody further up.
  std::vector<Ref<Collider>> riders(body->members.begin(), body->members.end());
  // Triggers and height fields riding on it have bodies of their own that still point to this
  // rigidbody, so they must be assigned again too.
  for (auto& b : bodies_)
    if (b && !b->dead && b->own && b->rigidbody == &rb) riders.emplace_back(b->own);
  // This clears body_ on the members; the detach below then only ends their contacts, while the
  // riders' own bodies are destroyed there.
  destroyBody(*body);
  for (auto& ref : riders)
    if (Collider* c = ref.get(); c && detach(*c, report)) pend(*c);
}

void PhysicsWorld::rigidbodyChanged(Rigidbody& rb) {
  PhysicsBody* b = rb.body_;
  if (!b || !b->bt || b->dirty) return;  // the coming build applies the settings
  applySettings(*b);
}

void PhysicsWorld::rigidbodyShapeChanged(Rigidbody& rb) {
  if (rb.body_) {
    rb.body_->dirty = true;
    needsFlush_ = true;
  }
}

Rigidbody* PhysicsWorld::nearestRigidbody(const Collider& c) const {
  // Starts at the collider's own object, so a rigidbody beside it wins over one on a parent.
  // Rigidbodies not registered with this physics are passed over.
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physics_ == this) return rb;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------------------------

PhysicsBody& PhysicsWorld::newBody() {
  // Held by pointer, so a body's address stays the same when the list grows and the body_ pointers
  // remain good.
  bodies_.push_back(std::make_unique<PhysicsBody>());
  PhysicsBody& b = *bodies_.back();
  // Numbers only rise and are not reused, which gives query results their fixed order.
  b.order = nextOrder_++;
  return b;
}

void PhysicsWorld::flush() {
  if (!needsFlush_) return;
  // Cleared before the work, so anything queued while flushing sets it again and is picked up next
  // time.
  needsFlush_ = false;
  // Rigidbodies get their bodies first, because assign needs them for the colliders.
  if (!pendingRigidbodies_.empty()) {
    std::vector<Ref<Rigidbody>> list;
    list.swap(pendingRigidbodies_);
    for (auto& r : list) {
      Rigidbody* rb = r.get();
      if (!rb || rb->physics_ != this || rb->body_) continue;
      PhysicsBody& b = newBody();
      b.rigidbody = rb;
      b.object = &rb->gameObject();
      b.kind = BodyKind::Dynamic;
      b.dirty = true;
      rb->body_ = &b;
    }
  }
  if (!pendingColliders_.empty()) {
    std::vector<Ref<Collider>> list;
    // Taken out of the member first, as assign may push a collider back while this loop runs. A
    // collider removed and added again is listed twice; the first assign clears pending_, so the
    // second entry does nothing.
    list.swap(pendingColliders_);
    for (auto& r : list)
      if (Collider* c = r.get(); c && c->physics_ == this && c->pending_) assign(*c);
  }
  // Goes by index because rebuild can send contact reports, and a query made from one can flush
  // again and lengthen the list.
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (PhysicsBody* b = bodies_[i].get(); b && !b->dead && b->dirty) rebuild(*b);
}

void PhysicsWorld::compactBodies() {
  if (!bodiesDirty_) return;
  std::erase_if(bodies_, [](auto& b) { return b->dead; });
  bodiesDirty_ = false;
}

void PhysicsWorld::assign(Collider& c) {
  c.pending_ = false;
  Rigidbody* rb = nearestRigidbody(c);
  if (rb && !rb->body_) {  // its body comes at the next flush
    c.pending_ = true;
    pendingColliders_.emplace_back(&c);
    needsFlush_ = true;
    return;
  }
  if (rb && !c.isTrigger() && !c.staticOnly()) {
    rb->body_->members.push_back(&c);
    rb->body_->dirty = true;
    c.body_ = rb->body_;
    return;
  }
  // A body of its own: a trigger, a static collider, or a height field riding on a rigidbody.
  PhysicsBody& b = newBody();
  b.own = &c;
  b.object = &c.gameObject();
  b.trigger = c.isTrigger();
  b.rigidbody = rb;
  // Carried by a rigidbody it moves with that object, so it is kinematic; otherwise it counts as
  // static until it is seen to move.
  b.kind = rb ? BodyKind::Kinematic : BodyKind::Static;
  b.dirty = true;
  c.body_ = &b;
}

// Ends or forgets the collider's contacts and takes it off its body. Returns false if a report
// destroyed the collider, and the caller must then leave it alone.
bool PhysicsWorld::detach(Collider& c, bool report) {
  if (report) {
    const Ref<Collider> keep(&c);
    contacts_->endPairsOf(c);
    if (!keep) return false;  // a report destroyed it outright (a scene loaded at once)
  } else {
    contacts_->forget(c);
  }
  // Read only after the reports, which may have changed it.
  PhysicsBody* b = c.body_;
  c.body_ = nullptr;
  c.inShape_ = false;
  if (!b || b->dead) return true;
  if (b->own == &c) {
    destroyBody(*b);
    return true;
  }
  std::erase(b->members, &c);
  // The slot is emptied rather than erased, so the other colliders' indexes still match the parts
  // of the Bullet shape until the rebuild.
  std::replace(b->children.begin(), b->children.end(), &c, static_cast<Collider*>(nullptr));
  b->dirty = true;
  needsFlush_ = true;
  return true;
}

void PhysicsWorld::destroyBody(PhysicsBody& b) {
  if (b.dead) return;
  removeFromBullet(b);
  // A collider that has already moved to another body keeps its new link; only links to this body
  // are cut.
  if (b.own && b.own->body_ == &b) {
    b.own->body_ = nullptr;
    b.own->inShape_ = false;
  }
  for (Collider* c : b.members) {
    if (c->body_ == &b) {
      c->body_ = nullptr;
      c->inShape_ = false;
    }
  }
  b.members.clear();
  b.children.clear();
  // The body stays in the list, so loops under way and pointers held elsewhere do not break;
  // compactBodies frees it.
  b.dead = true;
  bodiesDirty_ = true;
  needsFlush_ = true;
}

void PhysicsWorld::rebuild(PhysicsBody& b) {
  // Cleared first, so a change that arrives during the build marks the body again.
  b.dirty = false;
  Pose pose = worldPose(b.object->transform());
  if (!isFinite(pose)) {
    warnPose(b);
    pose = isFinite(b.lastPose) ? b.lastPose : Pose{};
  }
  // Must come before the build: leaving Bullet and waking the neighbours both use the old shape.
  removeFromBullet(b);
  if (!shapes_->build(b, pose)) {  // the collider leaves the physics until it makes a shape again
    contacts_->endPairsOf(*b.own);
    destroyBody(b);
    return;
  }
  b.lastPose = pose;
  // Makes the next sync compare the poses themselves instead of trusting the version number.
  b.poseKnown = false;
  const btTransform t = b.transformFrom(pose);
  b.bt->setWorldTransform(t);
  // Bullet works out a kinematic body's velocity from the gap between this and the world
  // transform, so a stale value would look like a sudden move.
  b.bt->setInterpolationWorldTransform(t);
  b.bt->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.bt->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  applySettings(b);
}

// Brings the Bullet body in line with its components; b.bt must exist. When flags or kind change,
// the body is taken out at the start and put back at the end, once everything is set.
void PhysicsWorld::applySettings(PhysicsBody& b) {
  btRigidBody& bt = *b.bt;
  const BodyKind before = b.kind;
  // A collider's own body has no owner here even when it rides on a rigidbody, so that one's mass,
  // drag and gravity do not touch it.
  Rigidbody* owner = b.own ? nullptr : b.rigidbody;
  if (owner) {
    b.kind = owner->isSimulated() ? BodyKind::Dynamic : BodyKind::Kinematic;
    if (!owner->kinematic_ && b.kind == BodyKind::Kinematic && !owner->warnedMass_) {
      owner->warnedMass_ = true;
      Log::warning("Physics: Rigidbody on '" + b.object->path() + "' has mass " +
                   number(owner->mass_) + "; it stays where it is until its mass is above 0");
    }
  }
  const bool dynamic = b.kind == BodyKind::Dynamic;
  if (dynamic) {
    // Inertia grows in proportion to mass, so the stored one is scaled: 4 worked out for mass 2
    // becomes 12 for mass 6, without building the shape again.
    bt.setMassProps(owner->mass_, b.inertia * btScalar(owner->mass_ / b.inertiaMass));
  } else {
    bt.setMassProps(0, btVector3(0, 0, 0));
  }
  int flags = bt.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!dynamic && (b.kind == BodyKind::Kinematic || b.moved))
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Bullet sorts a body by flags and mass when it is added, and asks the pair filter when a pair
  // forms, so these changes take effect only by adding it afresh.
  const bool readd = !b.inWorld || flags != bt.getCollisionFlags() || before != b.kind;
  // No waking here, because addToBullet wakes the neighbours afterwards.
  if (readd) removeFromBullet(b, false);
  bt.setCollisionFlags(flags);

  if (owner) {
    if (before != b.kind) {  // a switch starts or stops the body where it is
      bt.setLinearVelocity(btVector3(0, 0, 0));
      bt.setAngularVelocity(btVector3(0, 0, 0));
      const btTransform t = b.transformFrom(worldPose(b.object->transform()));
      if (isFinite(toGlm(t.getOrigin()))) {
        bt.setWorldTransform(t);
        bt.setInterpolationWorldTransform(t);
        b.lastPose = worldPose(b.object->transform());
        b.poseKnown = false;
      }
    }
    // The flag keeps Bullet from overwriting the body's gravity with the world's, both when the
    // body is added and when the world's gravity changes.
    if (owner->useGravity_) {
      bt.setFlags(bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      bt.setGravity(dynamic ? toBt(gravity_) : btVector3(0, 0, 0));
    } else {
      bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      bt.setGravity(btVector3(0, 0, 0));
    }
    const btScalar turn = owner->freezeRotation_ ? 0 : 1;
    // A factor of 0 stops torques and contacts from turning the body; the spin it already has is
    // removed separately.
    bt.setAngularFactor(btVector3(turn, turn, turn));
    if (owner->freezeRotation_) bt.setAngularVelocity(btVector3(0, 0, 0));
    b.dampingDt = 0.0f;  // recomputed before the next step
    bt.setSleepingThresholds(kSleepLinear, kSleepAngular);
  } else {
    bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bt.setGravity(btVector3(0, 0, 0));
  }

  // Material: the collider's own, or the average over a rigidbody's colliders.
  float friction = 0.0f, bounce = 0.0f;
  int count = 0;
  for (Collider* c : b.children) {
    if (!c) continue;
    friction += c->friction_;
    bounce += c->bounciness_;
    ++count;
  }
  // Emptied slots do not count: 0.2 and 0.6 beside an empty slot average to 0.4. With no collider
  // left the old values stay.
  if (count > 0) {
    bt.setFriction(friction / float(count));
    bt.setRestitution(bounce / float(count));
  }
  // The world-space inertia is stored apart from the mass, and applyForces reads it.
  bt.updateInertiaTensor();
  if (readd) addToBullet(b);
  if (dynamic) bt.activate(true);
}

void PhysicsWorld::addToBullet(PhysicsBody& b) {
  if (b.inWorld || !b.bt) return;
  bullet_->world.addRigidBody(b.bt.get());
  b.inWorld = true;
  if (b.kind == BodyKind::Dynamic) {
    b.bt->forceActivationState(ACTIVE_TAG);
    b.bt->setDeactivationTime(0);
  } else if (b.kind == BodyKind::Kinematic || b.moved) {
    // These must not fall asleep, because Bullet works out a kinematic velocity only for bodies
    // that are awake.
    b.bt->forceActivationState(DISABLE_DEACTIVATION);
  }
  wakeAround(b);
}

void PhysicsWorld::removeFromBullet(PhysicsBody& b, bool wakeNeighbours) {
  if (!b.inWorld) return;
  // Done while the body is still there; otherwise something asleep on top of it would go on
  // hanging in the air.
  if (wakeNeighbours) wakeAround(b);
  bullet_->world.removeRigidBody(b.bt.get());
  b.inWorld = false;
}

void PhysicsWorld::wakeAround(const PhysicsBody& b) {
  if (!b.bt || !b.bt->getCollisionShape()) return;
  struct Waker final : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o != self && !o->isStaticOrKinematicObject() && !o->isActive()) o->activate(true);
      return true;
    }
  } waker;
  waker.self = b.bt.get();
  btVector3 min, max;
  b.bt->getCollisionShape()->getAabb(b.bt->getWorldTransform(), min, max);
  const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
  if (!isFinite(toGlm(min)) || !isFinite(toGlm(max))) return;
  // The margin also catches bodies that rest with a small gap: bounds from 0 to 1 wake what
  // reaches into -0.05 to 1.05.
  bullet_->broadphase.aabbTest(min - margin, max + margin, waker);
}

bool PhysicsWorld::canPair(const PhysicsBody& a, const PhysicsBody& b) const {
  if (a.dead || b.dead || a.children.empty() || b.children.empty()) return false;
  // Keeps a rigidbody's triggers and height fields from meeting its own solid body.
  if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
  if (a.trigger || b.trigger) {
    // One rigidbody on either side is enough for a trigger, even a kinematic one.
    if (a.rigidbody || b.rigidbody) return true;
    // Neither side has a rigidbody, so no overlap is reported. A trigger moved by hand may have
    // been meant to notice this one: say so once.
    const PhysicsBody& t = a.trigger && a.moved ? a : b;
    const PhysicsBody& other = &t == &a ? b : a;
    // `t` falls to b even when b is not a moved trigger, so the conditions are tested again.
    if (t.trigger && t.moved && t.own && !t.own->warnedTrigger_) {
      t.own->warnedTrigger_ = true;
      Log::warning("Physics: trigger on '" + t.object->path() +
                   "' moves without a Rigidbody, so it cannot notice '" + other.object->path() +
                   "', which has none either; give one of them a kinematic Rigidbody");
    }
    return false;
  }
  // Two bodies that cannot be pushed have nothing to resolve.
  return a.kind == BodyKind::Dynamic || b.kind == BodyKind::Dynamic;
}

// ---------------------------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(float dt) {
  if (!(dt > 0.0f)) return;
  // Dead bodies are freed only here, where no loop over the bodies is under way.
  compactBodies();
  flush();
  syncFromTransforms();
  applyForces(dt);
  // With 0 substeps Bullet advances by exactly dt in one go instead of dividing the time into its
  // own fixed steps.
  bullet_->world.stepSimulation(dt, 0);
  ++steps_;
  writeBack();
  contacts_->collect(bullet_->dispatcher);
  // Reports come last, after the poses are written back, so what they run sees the objects where
  // this step left them and can change things freely.
  if (!world_.isQuitting()) contacts_->deliver();
}

void PhysicsWorld::syncFromTransforms() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    PhysicsBody& b = *bodies_[i];
    if (b.dead || !b.inWorld) continue;
    const Transform& tr = b.object->transform();
    const uint32_t version = tr.version();
    if (b.poseKnown && b.poseVersion == version) continue;  // nearly every static body
    const Pose p = worldPose(tr);
    // The version changed but the result did not, as when a position is set to what it was; noting
    // the version saves the comparison next time.
    if (p == b.lastPose) {
      b.poseVersion = version;
      b.poseKnown = true;
      continue;
    }
    // The version is not noted, so the pose is looked at again at the next step.
    if (!isFinite(p)) {
      warnPose(b);
      continue;
    }
    b.warnedPose = false;
    // Scale is built into the shape, so a new transform alone is not enough.
    if (p.scale != b.lastPose.scale) {
      rebuild(b);
      continue;
    }
    btRigidBody& bt = *b.bt;
    const btTransform t = b.transformFrom(p);
    switch (b.kind) {
      case BodyKind::Dynamic:  // moved by hand: teleported, keeping its velocity
        bt.setWorldTransform(t);
        bt.setInterpolationWorldTransform(t);
        bt.updateInertiaTensor();
        bt.activate(true);
        bullet_->world.updateSingleAabb(&bt);
        break;
      case BodyKind::Kinematic:  // Bullet takes its velocity from the move
        bt.setWorldTransform(t);
        break;
      case BodyKind::Static:
        if (!b.moved) {  // from now on it runs as kinematic, so what it meets is pushed
          b.moved = true;
          // Done while the body is still at its old pose, so the move below already counts as
          // kinematic motion.
          applySettings(b);
        }
        bt.setWorldTransform(t);
        break;
    }
    b.lastPose = p;
    b.poseVersion = version;
    b.poseKnown = true;
  }
}

void PhysicsWorld::applyForces(float dt) {
  for (auto& up : bodies_) {
    PhysicsBody& b = *up;
    if (b.dead || b.own || !b.rigidbody || !b.inWorld) continue;
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& bt = *b.bt;
    if (b.kind != BodyKind::Dynamic) {
      rb.hasPending_ = false;
      continue;
    }
    // The damping depends on dt, so it is worked out again when dt changes or when applySettings
    // has set dampingDt to 0.
    if (b.dampingDt != dt) {
      b.dampingDt = dt;
      bt.setDamping(dampingFor(rb.drag_, dt), dampingFor(rb.angularDrag_, dt));
    }
    if (rb.hasPending_) {
      const float invMass = 1.0f / rb.mass_;
      // Forces and accelerations act over dt, impulses and velocity changes at once: a force of 10
      // over 0.1 s plus an impulse of 4 on mass 2 gives (1 + 4) / 2 = 2.5 m/s.
      const glm::vec3 dv =
          (rb.force_ * dt + rb.impulse_) * invMass + rb.acceleration_ * dt + rb.velocityChange_;
      const glm::vec3 momentum = rb.torque_ * dt + rb.angularImpulse_;
      // Torque and angular impulse go through the inertia, so heavy bodies turn less;
      // accelerations and direct changes do not.
      btVector3 dw = bt.getInvInertiaTensorWorld() * toBt(momentum) +
                     toBt(rb.angularAcceleration_ * dt + rb.angularChange_);
      dw *= bt.getAngularFactor();
      bt.setLinearVelocity(bt.getLinearVelocity() + toBt(dv) * bt.getLinearFactor());
      bt.setAngularVelocity(clampLength(bt.getAngularVelocity() + dw, rb.maxAngularVelocity_));
      bt.activate(true);
      rb.clearPending();
    }
    // Kept after the forces and before the solver, so this is the velocity the body brings into
    // its contacts.
    b.preLinear = bt.getLinearVelocity();
    b.preAngular = bt.getAngularVelocity();
  }
}

void PhysicsWorld::writeBack() {
  for (auto& up : bodies_) {
    PhysicsBody& b = *up;
    if (b.dead || b.own || b.kind != BodyKind::Dynamic || !b.inWorld) continue;
    btRigidBody& bt = *b.bt;
    if (!bt.isActive()) continue;  // asleep: where it was
    const btTransform& t = bt.getWorldTransform();
    if (!isFinite(toGlm(t.getOrigin())) || !std::isfinite(t.getRotation().w())) {
      // Forces beyond what floats hold: put it back where it last was, at rest.
      if (!b.warnedPose) {
        b.warnedPose = true;
        Log::warning("Physics: the body of '" + b.object->path() +
                     "' left the range of numbers; it is put back at rest");
      }
      const btTransform back = b.transformFrom(b.lastPose);
      bt.setWorldTransform(back);
      bt.setInterpolationWorldTransform(back);
      bt.setLinearVelocity(btVector3(0, 0, 0));
      bt.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    // Contacts can spin a body past the limit that applyForces kept, so it is clamped again.
    bt.setAngularVelocity(clampLength(bt.getAngularVelocity(), b.rigidbody->maxAngularVelocity_));
    const glm::quat q = glm::normalize(toGlm(t.getRotation()));
    Transform& tr = b.object->transform();
    tr.setRotation(q);
    // Bullet's origin lies originOffset from the object's: with an offset of (0,1,0) and no
    // rotation, a body at (0,5,0) puts the object at (0,4,0).
    tr.setPosition(toGlm(t.getOrigin()) - q * b.originOffset);
    // Read back from the transform, so the next sync finds the same pose and does not take the
    // step's own motion for a move by hand.
    b.lastPose = worldPose(tr);
    b.poseVersion = tr.version();
    b.poseKnown = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::overlapSphere(glm::vec3 center, float radius,
                                                   QueryFilter filter) {
  // None of these calls is const, because a query may first flush and so build bodies.
  return queries_.overlapSphere(center, radius, filter);
}

std::vector<Collider*> PhysicsWorld::overlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                                glm::quat rotation, QueryFilter filter) {
  return queries_.overlapBox(center, halfExtents, rotation, filter);
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, QueryFilter filter) {
  return queries_.raycast(origin, direction, maxDistance, filter);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, QueryFilter filter) {
  return queries_.raycastAll(origin, direction, maxDistance, filter);
}

int PhysicsWorld::explode(glm::vec3 center, float radius, float force, float upwardsModifier,
                          ForceMode mode, QueryFilter filter) {
  return queries_.explode(center, radius, force, upwardsModifier, mode, filter);
}

// ---------------------------------------------------------------------------------------------
// Poses
// ---------------------------------------------------------------------------------------------

Pose worldPose(const Transform& t) {
  Pose p;
  const GameObject* parent = t.gameObject().parent();
  if (parent) p = worldPose(parent->transform());
  // Uses the parent's rotation and scale, so it must come before the next two lines change them.
  // Under an unrotated parent at (10,0,0) with scale 2, a child at local (1,0,0) lands at
  // (12,0,0).
  p.position = p.position + p.rotation * (p.scale * t.localPosition());
  p.rotation = p.rotation * t.localRotation();
  p.scale = p.scale * t.localScale();
  return p;
}

bool isFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isFinite(glm::quat q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

bool isFinite(const Pose& p) {
  return isFinite(p.position) && isFinite(p.scale) && isFinite(p.rotation);
}

}  // namespace dq
