#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vector_relational.hpp>
#include <string>
#include <tuple>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

// Two touching colliders use the average of their frictions and bouncinesses.
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

PhysicsBody* bodyOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s
constexpr float kMaxRayDistance = 1e6f;
constexpr float kWakeMargin = 0.05f;  // m around a body that appears, leaves or changes

bool layerAllowed(const Collider& c, uint32_t mask) {
  return (mask >> uint32_t(c.layer())) & 1u;
}

std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

// Damping Bullet applies as v *= (1 - d)^dt, chosen so one step of dt scales by 1 / (1 + drag dt).
btScalar dampingFor(float drag, float dt) {
  if (!(drag > 0.0f) || !(dt > 0.0f)) return 0;
  const double factor = 1.0 / (1.0 + double(drag) * double(dt));
  return btScalar(1.0 - std::pow(factor, 1.0 / double(dt)));
}

// A body whose object's pose cannot be used keeps its last one; said once until the pose is usable.
void warnPose(PhysicsBody& b) {
  if (b.warnedPose) return;
  b.warnedPose = true;
  Log::warning("Physics: '" + b.object->path() +
               "' has a non-finite position, rotation or scale; its body keeps its last pose");
}

btVector3 clampLength(const btVector3& v, float max) {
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
      PhysicsBody* a = bodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      PhysicsBody* b = bodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      if (!a || !b) {
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
      }
      return owner->canPair(*a, *b);
    }
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
};

// What a component hears.
enum class PhysicsWorld::Report : uint8_t { Enter, Stay, Exit, CollisionEnter };

// One pair of bodies in contact, with the collider that stands for each side.
struct PhysicsWorld::ContactPair {
  uint64_t a = 0;  // body orders, a < b
  uint64_t b = 0;
  Ref<Collider> ca;
  Ref<Collider> cb;
  bool trigger = false;
  bool reportedA = false;  // side a heard the trigger's enter, so it is owed an exit
  bool reportedB = false;
  bool dead = false;   // one side left the physics
  bool fresh = false;  // began in the last step
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};    // toward side a
  glm::vec3 relative{0.0f};  // velocity of b minus a at the point, before the step

  bool before(const ContactPair& o) const { return std::tie(a, b) < std::tie(o.a, o.b); }
};

// What one manifold (or several, merged) says about a pair of bodies after a step.
struct PhysicsWorld::Candidate {
  uint64_t a = 0;
  uint64_t b = 0;
  PhysicsBody* ba = nullptr;
  PhysicsBody* bb = nullptr;
  bool trigger = false;
  bool touching = false;  // a point at distance <= 0
  btScalar depth = BT_LARGE_FLOAT;
  int indexA = -1;
  int indexB = -1;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};  // toward a
};

// ---------------------------------------------------------------------------------------------
// Life of the world
// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world, PhysicsSettings settings)
    : world_(world), gravity_(settings.gravity), bullet_(std::make_unique<Bullet>()) {
  gCalculateCombinedFrictionCallback = &averageFriction;
  gCalculateCombinedRestitutionCallback = &averageRestitution;
  bullet_->filter.owner = this;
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
  return size_t(bullet_->world.getNumCollisionObjects());
}

// ---------------------------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
  c.physics_ = this;
  registered_.push_back(&c);
  c.pending_ = true;
  pendingColliders_.emplace_back(&c);
  needsFlush_ = true;
}

void PhysicsWorld::removeCollider(Collider& c, bool report) {
  std::erase(registered_, &c);
  c.pending_ = false;
  if (!detach(c, report)) return;
  c.physics_ = nullptr;
}

void PhysicsWorld::pend(Collider& c) {
  if (c.physics_ != this || c.pending_) return;
  c.pending_ = true;
  pendingColliders_.emplace_back(&c);
  needsFlush_ = true;
}

void PhysicsWorld::colliderShapeChanged(Collider& c) {
  if (c.body_) {
    c.body_->dirty = true;
  } else if (!c.pending_) {
    c.pending_ = true;
    pendingColliders_.emplace_back(&c);
  }
  needsFlush_ = true;
}

void PhysicsWorld::colliderKindChanged(Collider& c) {
  if (detach(c, true)) pend(c);
}

void PhysicsWorld::colliderMaterialChanged(Collider& c) {
  if (c.body_ && c.body_->bt) applySettings(*c.body_);
}

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
  rb.physics_ = this;
  registeredBodies_.push_back(&rb);
  pendingRigidbodies_.emplace_back(&rb);
  needsFlush_ = true;
  // Colliders below it that belong to it now (they were static, or on a rigidbody further up).
  std::vector<Ref<Collider>> moving;
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true))
    if (c->physics_ == this && !c->pending_ && nearestRigidbody(*c) == &rb) moving.emplace_back(c);
  for (auto& ref : moving)
    if (Collider* c = ref.get(); c && detach(*c, true)) pend(*c);
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb, bool report) {
  // Out of the lists first, so nothing done from a report can put colliders back on it.
  std::erase(registeredBodies_, &rb);
  rb.physics_ = nullptr;
  rb.velocity_ = glm::vec3(0.0f);
  rb.angularVelocity_ = glm::vec3(0.0f);
  PhysicsBody* body = rb.body_;
  rb.body_ = nullptr;
  if (!body) return;
  // Its colliders wait for a new home: static, or a rigidbody further up.
  std::vector<Ref<Collider>> riders(body->members.begin(), body->members.end());
  for (auto& b : bodies_)
    if (b && !b->dead && b->own && b->rigidbody == &rb) riders.emplace_back(b->own);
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
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->physics_ == this) return rb;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------------------------

PhysicsBody& PhysicsWorld::newBody() {
  bodies_.push_back(std::make_unique<PhysicsBody>());
  PhysicsBody& b = *bodies_.back();
  b.order = nextOrder_++;
  return b;
}

void PhysicsWorld::flush() {
  if (!needsFlush_) return;
  needsFlush_ = false;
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
    list.swap(pendingColliders_);
    for (auto& r : list)
      if (Collider* c = r.get(); c && c->physics_ == this && c->pending_) assign(*c);
  }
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
  b.kind = rb ? BodyKind::Kinematic : BodyKind::Static;
  b.dirty = true;
  c.body_ = &b;
}

bool PhysicsWorld::detach(Collider& c, bool report) {
  if (report) {
    const Ref<Collider> keep(&c);
    endPairsOf(c);
    if (!keep) return false;  // a report destroyed it outright (a scene loaded at once)
  } else {
    for (auto& p : pairs_)
      if (p.ca.get() == &c || p.cb.get() == &c) p.dead = true;
  }
  PhysicsBody* b = c.body_;
  c.body_ = nullptr;
  c.inShape_ = false;
  if (!b || b->dead) return true;
  if (b->own == &c) {
    destroyBody(*b);
    return true;
  }
  std::erase(b->members, &c);
  std::replace(b->children.begin(), b->children.end(), &c, static_cast<Collider*>(nullptr));
  b->dirty = true;
  needsFlush_ = true;
  return true;
}

void PhysicsWorld::destroyBody(PhysicsBody& b) {
  if (b.dead) return;
  removeFromBullet(b);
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
  b.dead = true;
  bodiesDirty_ = true;
  needsFlush_ = true;
}

void PhysicsWorld::rebuild(PhysicsBody& b) {
  b.dirty = false;
  Pose pose = worldPose(b.object->transform());
  if (!isFinite(pose)) {
    warnPose(b);
    pose = isFinite(b.lastPose) ? b.lastPose : Pose{};
  }
  removeFromBullet(b);
  const bool ok = b.own ? buildOwnShape(b, pose) : buildRigidbodyShape(b, pose);
  if (!ok) {  // the collider leaves the physics until its settings make a shape again
    endPairsOf(*b.own);
    destroyBody(b);
    return;
  }
  b.lastPose = pose;
  b.poseKnown = false;
  const btTransform t = b.transformFrom(pose);
  b.bt->setWorldTransform(t);
  b.bt->setInterpolationWorldTransform(t);
  b.bt->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.bt->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  applySettings(b);
}

namespace {

void warnShape(Collider& c, bool& warned, const std::string& problem) {
  if (warned) return;
  warned = true;
  Log::warning("Physics: " + c.classInfo().name() + " on '" + c.gameObject().path() + "' " +
               problem + "; it is left out");
}

}  // namespace

bool PhysicsWorld::buildOwnShape(PhysicsBody& b, const Pose& pose) {
  Collider& c = *b.own;
  ShapeBuild sb;
  std::string problem;
  c.inShape_ = false;
  if (!c.buildShape(sb, glm::abs(pose.scale), false, problem) || !sb.shape) {
    warnShape(c, c.warnedShape_, problem.empty() ? "makes no shape" : problem);
    return false;
  }
  c.warnedShape_ = false;
  std::unique_ptr<btCollisionShape> shape = std::move(sb.shape);
  b.originOffset = sb.offset;
  b.children = {&c};
  b.compound = false;
  b.inertia = btVector3(0, 0, 0);
  if (!b.bt) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    b.bt = std::make_unique<btRigidBody>(info);
    b.bt->setUserPointer(&b);
  } else {
    b.bt->setCollisionShape(shape.get());
  }
  b.shape = std::move(shape);
  b.childShapes.clear();
  b.data.clear();
  if (sb.data) b.data.push_back(std::move(sb.data));
  c.inShape_ = true;
  return true;
}

bool PhysicsWorld::buildRigidbodyShape(PhysicsBody& b, const Pose& pose) {
  Rigidbody& rb = *b.rigidbody;
  const glm::vec3 com = rb.centerOfMass_ * pose.scale;
  b.originOffset = isFinite(com) ? com : glm::vec3(0.0f);
  const glm::vec3 origin = pose.position + pose.rotation * b.originOffset;
  const glm::quat toBody = glm::inverse(pose.rotation);

  struct Part {
    Collider* collider;
    ShapeBuild build;
    glm::vec3 position;  // in the body's frame
    glm::quat rotation;
  };
  std::vector<Part> parts;
  bool direct = false;
  for (Collider* c : b.members) {
    c->inShape_ = false;
    const bool sameObject = &c->gameObject() == b.object;
    const Pose cp = sameObject ? pose : worldPose(c->gameObject().transform());
    ShapeBuild sb;
    std::string problem;
    if (!isFinite(cp)) {
      warnShape(*c, c->warnedShape_, "has a non-finite transform");
      continue;
    }
    if (!c->buildShape(sb, glm::abs(cp.scale), true, problem) || !sb.shape) {
      warnShape(*c, c->warnedShape_, problem.empty() ? "makes no shape" : problem);
      continue;
    }
    c->warnedShape_ = false;
    const glm::vec3 at = cp.position + cp.rotation * sb.offset;
    Part part{c, std::move(sb), toBody * (at - origin), glm::normalize(toBody * cp.rotation)};
    direct = sameObject && part.build.offset == b.originOffset;
    parts.push_back(std::move(part));
  }
  direct = direct && parts.size() == 1;

  // Inertia from the parts: mass shared by volume, each part's own inertia turned into the body's
  // axes, plus its distance from the parts' common centre; Bullet keeps the diagonal.
  const float mass = rb.mass_ > 0.0f && std::isfinite(rb.mass_) ? rb.mass_ : 1.0f;
  b.inertia = btVector3(0, 0, 0);
  b.inertiaMass = mass;
  if (parts.empty()) {
    const btScalar i = btScalar(0.1f * mass);  // a ball of 0.5 m
    b.inertia = btVector3(i, i, i);
  } else {
    float volume = 0.0f;
    for (auto& p : parts) volume += std::max(0.0f, p.build.volume);
    std::vector<float> masses;
    glm::vec3 centre(0.0f);
    for (auto& p : parts) {
      const float m = volume > 0.0f ? mass * std::max(0.0f, p.build.volume) / volume
                                    : mass / float(parts.size());
      masses.push_back(m);
      centre += p.position * m;
    }
    centre /= mass;
    glm::mat3 tensor(0.0f);
    for (size_t i = 0; i < parts.size(); ++i) {
      btVector3 own(0, 0, 0);
      parts[i].build.shape->calculateLocalInertia(masses[i], own);
      const glm::mat3 r = glm::mat3_cast(parts[i].rotation);
      glm::mat3 diag(0.0f);
      diag[0][0] = own.x();
      diag[1][1] = own.y();
      diag[2][2] = own.z();
      tensor += r * diag * glm::transpose(r);
      const glm::vec3 d = parts[i].position - centre;
      tensor += masses[i] * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    b.inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
  }

  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  b.children.clear();
  b.data.clear();
  if (parts.empty()) {
    shape = std::make_unique<btEmptyShape>();
    b.compound = false;
  } else if (direct) {
    shape = std::move(parts[0].build.shape);
    b.children = {parts[0].collider};
    b.compound = false;
  } else {
    auto compound = std::make_unique<btCompoundShape>(parts.size() > 8);
    for (auto& p : parts) {
      compound->addChildShape(btTransform(toBt(p.rotation), toBt(p.position)), p.build.shape.get());
      b.children.push_back(p.collider);
      childShapes.push_back(std::move(p.build.shape));
    }
    shape = std::move(compound);
    b.compound = true;
  }
  for (auto& p : parts) {
    p.collider->inShape_ = true;
    if (p.build.data) b.data.push_back(std::move(p.build.data));
  }
  if (!b.bt) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    b.bt = std::make_unique<btRigidBody>(info);
    b.bt->setUserPointer(&b);
    b.bt->setLinearVelocity(toBt(rb.velocity_));
    b.bt->setAngularVelocity(toBt(rb.angularVelocity_));
  } else {
    b.bt->setCollisionShape(shape.get());
  }
  b.shape = std::move(shape);
  b.childShapes = std::move(childShapes);
  return true;
}

void PhysicsWorld::applySettings(PhysicsBody& b) {
  btRigidBody& bt = *b.bt;
  const BodyKind before = b.kind;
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
    bt.setMassProps(owner->mass_, b.inertia * btScalar(owner->mass_ / b.inertiaMass));
  } else {
    bt.setMassProps(0, btVector3(0, 0, 0));
  }
  int flags = bt.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!dynamic && (b.kind == BodyKind::Kinematic || b.moved))
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  const bool readd = !b.inWorld || flags != bt.getCollisionFlags() || before != b.kind;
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
    if (owner->useGravity_) {
      bt.setFlags(bt.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      bt.setGravity(dynamic ? toBt(gravity_) : btVector3(0, 0, 0));
    } else {
      bt.setFlags(bt.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      bt.setGravity(btVector3(0, 0, 0));
    }
    const btScalar turn = owner->freezeRotation_ ? 0 : 1;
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
  if (count > 0) {
    bt.setFriction(friction / float(count));
    bt.setRestitution(bounce / float(count));
  }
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
    b.bt->forceActivationState(DISABLE_DEACTIVATION);
  }
  wakeAround(b);
}

void PhysicsWorld::removeFromBullet(PhysicsBody& b, bool wakeNeighbours) {
  if (!b.inWorld) return;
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
  bullet_->broadphase.aabbTest(min - margin, max + margin, waker);
}

bool PhysicsWorld::canPair(const PhysicsBody& a, const PhysicsBody& b) const {
  if (a.dead || b.dead || a.children.empty() || b.children.empty()) return false;
  if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
  if (a.trigger || b.trigger) {
    if (a.rigidbody || b.rigidbody) return true;
    // Neither side has a rigidbody, so no overlap is reported. A trigger moved by hand may have
    // been meant to notice this one: say so once.
    const PhysicsBody& t = a.trigger && a.moved ? a : b;
    const PhysicsBody& other = &t == &a ? b : a;
    if (t.trigger && t.moved && t.own && !t.own->warnedTrigger_) {
      t.own->warnedTrigger_ = true;
      Log::warning("Physics: trigger on '" + t.object->path() +
                   "' moves without a Rigidbody, so it cannot notice '" + other.object->path() +
                   "', which has none either; give one of them a kinematic Rigidbody");
    }
    return false;
  }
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
  bullet_->world.stepSimulation(dt, 0);
  ++steps_;
  writeBack();
  collectContacts();
  if (!world_.isQuitting()) deliverContacts();
}

void PhysicsWorld::syncFromTransforms() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    PhysicsBody& b = *bodies_[i];
    if (b.dead || !b.inWorld) continue;
    const Transform& tr = b.object->transform();
    const uint32_t version = tr.version();
    if (b.poseKnown && b.poseVersion == version) continue;  // nearly every static body
    const Pose p = worldPose(tr);
    if (p == b.lastPose) {
      b.poseVersion = version;
      b.poseKnown = true;
      continue;
    }
    if (!isFinite(p)) {
      warnPose(b);
      continue;
    }
    b.warnedPose = false;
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
    if (b.dampingDt != dt) {
      b.dampingDt = dt;
      bt.setDamping(dampingFor(rb.drag_, dt), dampingFor(rb.angularDrag_, dt));
    }
    if (rb.hasPending_) {
      const float invMass = 1.0f / rb.mass_;
      const glm::vec3 dv =
          (rb.force_ * dt + rb.impulse_) * invMass + rb.acceleration_ * dt + rb.velocityChange_;
      const glm::vec3 momentum = rb.torque_ * dt + rb.angularImpulse_;
      btVector3 dw = bt.getInvInertiaTensorWorld() * toBt(momentum) +
                     toBt(rb.angularAcceleration_ * dt + rb.angularChange_);
      dw *= bt.getAngularFactor();
      bt.setLinearVelocity(bt.getLinearVelocity() + toBt(dv) * bt.getLinearFactor());
      bt.setAngularVelocity(clampLength(bt.getAngularVelocity() + dw, rb.maxAngularVelocity_));
      bt.activate(true);
      rb.clearPending();
    }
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
    bt.setAngularVelocity(clampLength(bt.getAngularVelocity(), b.rigidbody->maxAngularVelocity_));
    const glm::quat q = glm::normalize(toGlm(t.getRotation()));
    Transform& tr = b.object->transform();
    tr.setRotation(q);
    tr.setPosition(toGlm(t.getOrigin()) - q * b.originOffset);
    b.lastPose = worldPose(tr);
    b.poseVersion = tr.version();
    b.poseKnown = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Contacts
// ---------------------------------------------------------------------------------------------

namespace {

// Velocity of a body at a world point as it went into the step (kinematic: its move in the step).
glm::vec3 velocityAt(const PhysicsBody& b, const btVector3& point) {
  if (!b.bt) return glm::vec3(0.0f);
  btVector3 lin, ang;
  if (b.kind == BodyKind::Dynamic) {
    lin = b.preLinear;
    ang = b.preAngular;
  } else if (b.kind == BodyKind::Kinematic || b.moved) {
    lin = b.bt->getLinearVelocity();
    ang = b.bt->getAngularVelocity();
  } else {
    return glm::vec3(0.0f);
  }
  return toGlm(lin + ang.cross(point - b.bt->getWorldTransform().getOrigin()));
}

}  // namespace

void PhysicsWorld::collectContacts() {
  std::vector<Candidate> found;
  btCollisionDispatcher& d = bullet_->dispatcher;
  const int count = d.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    PhysicsBody* b0 = bodyOf(m->getBody0());
    PhysicsBody* b1 = bodyOf(m->getBody1());
    if (!b0 || !b1 || b0->dead || b1->dead) continue;
    const bool swapped = b0->order > b1->order;
    Candidate c;
    c.ba = swapped ? b1 : b0;
    c.bb = swapped ? b0 : b1;
    c.a = c.ba->order;
    c.b = c.bb->order;
    c.trigger = b0->trigger || b1->trigger;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() >= c.depth) continue;
      c.depth = p.getDistance();
      c.indexA = swapped ? p.m_index1 : p.m_index0;
      c.indexB = swapped ? p.m_index0 : p.m_index1;
      c.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
      c.normal = swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;  // Bullet's points to body 0
    }
    c.touching = c.depth <= 0;
    found.push_back(c);
  }
  std::sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) {
    return std::tie(x.a, x.b, x.depth) < std::tie(y.a, y.b, y.depth);
  });
  // Several manifolds of one pair (compounds): the first of a key is the deepest.
  std::vector<Candidate> merged;
  for (auto& c : found) {
    if (!merged.empty() && merged.back().a == c.a && merged.back().b == c.b) continue;
    merged.push_back(c);
  }

  std::vector<ContactPair> next;
  ended_.clear();
  size_t pi = 0;
  auto endOlder = [&](uint64_t a, uint64_t b) {
    while (pi < pairs_.size() && std::tie(pairs_[pi].a, pairs_[pi].b) < std::tie(a, b)) {
      ContactPair& old = pairs_[pi++];
      if (!old.dead && old.trigger && (old.reportedA || old.reportedB)) ended_.push_back(old);
    }
  };
  for (const Candidate& c : merged) {
    endOlder(c.a, c.b);
    ContactPair* prev = nullptr;
    if (pi < pairs_.size() && pairs_[pi].a == c.a && pairs_[pi].b == c.b) {
      prev = &pairs_[pi++];
      if (prev->dead) prev = nullptr;
    }
    // Touching begins at distance <= 0; a solid touch lasts while the manifold keeps points, so a
    // resting contact that hovers around 0 does not begin again and again.
    const bool lasts = c.trigger ? c.touching : (prev ? true : c.touching);
    if (!lasts) {
      if (prev && prev->trigger && (prev->reportedA || prev->reportedB)) ended_.push_back(*prev);
      continue;
    }
    if (prev) {
      ContactPair p = *prev;
      p.fresh = false;
      next.push_back(std::move(p));
      continue;
    }
    Collider* ca = c.ba->colliderAt(c.indexA);
    Collider* cb = c.bb->colliderAt(c.indexB);
    if (!ca || !cb) continue;
    ContactPair p;
    p.a = c.a;
    p.b = c.b;
    p.ca = ca;
    p.cb = cb;
    p.trigger = c.trigger;
    p.fresh = true;
    p.point = toGlm(c.point);
    const float len = float(c.normal.length());
    p.normal = len > 0.0f ? toGlm(c.normal) / len : glm::vec3(0, 1, 0);
    p.relative = velocityAt(*c.bb, c.point) - velocityAt(*c.ba, c.point);
    next.push_back(std::move(p));
  }
  endOlder(~uint64_t(0), ~uint64_t(0));
  pairs_ = std::move(next);
}

void PhysicsWorld::deliverContacts() {
  // Triggers, then collisions; within each, pairs by the order their bodies were made, with the
  // overlaps that ended merged in at their place.
  for (int pass = 0; pass < 2; ++pass) {
    const bool triggers = pass == 0;
    size_t ei = 0;
    const size_t count = pairs_.size();  // reports never add pairs; they only mark them dead
    for (size_t i = 0; i <= count; ++i) {
      if (triggers) {
        while (ei < ended_.size() && (i == count || ended_[ei].before(pairs_[i]))) {
          ContactPair& e = ended_[ei++];
          deliver(Report::Exit, e, true);
          deliver(Report::Exit, e, false);
        }
      }
      if (i == count) break;
      ContactPair& p = pairs_[i];
      if (p.dead || p.trigger != triggers) continue;
      if (triggers) {
        const Report r = p.fresh ? Report::Enter : Report::Stay;
        deliver(r, p, true);
        deliver(r, pairs_[i], false);
      } else if (p.fresh) {
        deliver(Report::CollisionEnter, p, true);
        deliver(Report::CollisionEnter, pairs_[i], false);
      }
    }
  }
  ended_.clear();
}

bool PhysicsWorld::stillValid(Report report, const ContactPair& pair) const {
  Collider* a = pair.ca.get();
  Collider* b = pair.cb.get();
  if (!a || !b) return false;
  if (report == Report::Exit) return true;
  return !pair.dead && a->physics_ == this && b->physics_ == this;
}

void PhysicsWorld::deliver(Report report, ContactPair& pairIn, bool sideA) {
  // An exit goes only to a side that heard the enter.
  bool& heard = sideA ? pairIn.reportedA : pairIn.reportedB;
  if (report == Report::Exit && !heard) return;
  // Reports may end this very pair (it is only marked), so keep a copy to read from.
  const ContactPair pair = pairIn;
  auto valid = [&] { return stillValid(report, report == Report::Exit ? pair : pairIn); };
  if (!valid()) return;
  if (report == Report::Enter) heard = true;
  Collider* self = (sideA ? pair.ca : pair.cb).get();
  std::vector<Ref<GameObject>> receivers{&self->gameObject()};
  if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &self->gameObject())
    receivers.emplace_back(&rb->gameObject());
  for (auto& receiver : receivers) {
    GameObject* o = receiver.get();
    if (!o || !o->activeInHierarchy()) continue;
    std::vector<Ref<Component>> comps;
    comps.reserve(o->components().size());
    for (auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* comp = ref.get();
      if (!comp) continue;
      if (!valid()) return;
      o = receiver.get();
      if (!o || !o->activeInHierarchy()) break;
      Collider* other = (sideA ? pair.cb : pair.ca).get();
      switch (report) {
        case Report::Enter:
          comp->onTriggerEnter(*other);
          break;
        case Report::Stay:
          comp->onTriggerStay(*other);
          break;
        case Report::Exit:
          comp->onTriggerExit(*other);
          break;
        case Report::CollisionEnter: {
          Collision hit;
          hit.collider = other;
          hit.rigidbody = other->attachedRigidbody();
          hit.gameObject = hit.rigidbody ? &hit.rigidbody->gameObject() : &other->gameObject();
          hit.point = pair.point;
          hit.normal = sideA ? pair.normal : -pair.normal;
          hit.relativeVelocity = sideA ? pair.relative : -pair.relative;
          comp->onCollisionEnter(hit);
          break;
        }
      }
    }
  }
}

void PhysicsWorld::endPairsOf(const Collider& c) {
  const size_t count = pairs_.size();
  for (size_t i = 0; i < count; ++i) {
    ContactPair& p = pairs_[i];
    if (p.dead) continue;
    const bool isA = p.ca.get() == &c;
    if (!isA && p.cb.get() != &c) continue;
    p.dead = true;
    if (p.trigger && !world_.isQuitting()) deliver(Report::Exit, p, !isA);
  }
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

namespace {

bool queryMay(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
  const PhysicsBody* b = bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return b && !b->dead && !b->children.empty() && (filter.includeTriggers || !b->trigger);
}

int childIndexOf(const PhysicsBody& b, const Collider* c) {
  for (size_t i = 0; i < b.children.size(); ++i)
    if (b.children[i] == c) return int(i);
  return 0;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::overlap(void* shapePtr, glm::vec3 center, glm::quat rotation,
                                             QueryFilter filter) {
  flush();
  auto* shape = static_cast<btCollisionShape*>(shapePtr);
  btCollisionObject probe;
  probe.setCollisionShape(shape);
  probe.setWorldTransform(btTransform(toBt(glm::normalize(rotation)), toBt(center)));
  struct Found final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    QueryFilter filter;
    std::vector<std::tuple<uint64_t, int, Collider*>> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryMay(proxy, filter); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() > 0) return 0;
      const bool probeFirst = w0->getCollisionObject() == probe;
      const PhysicsBody* b =
          bodyOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
      if (!b) return 0;
      Collider* c = b->colliderAt(probeFirst ? i1 : i0);
      if (!c || !layerAllowed(*c, filter.layerMask)) return 0;
      hits.emplace_back(b->order, childIndexOf(*b, c), c);
      return 0;
    }
  } found;
  found.probe = &probe;
  found.filter = filter;
  bullet_->world.contactTest(&probe, found);
  std::sort(found.hits.begin(), found.hits.end(), [](auto& x, auto& y) {
    return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
  });
  std::vector<Collider*> out;
  for (auto& h : found.hits)
    if (out.empty() || out.back() != std::get<2>(h)) out.push_back(std::get<2>(h));
  return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(glm::vec3 center, float radius,
                                                   QueryFilter filter) {
  if (!isFinite(center) || !std::isfinite(radius) || radius <= 0.0f) return {};
  btSphereShape sphere(radius);
  return overlap(&sphere, center, glm::quat(1, 0, 0, 0), filter);
}

std::vector<Collider*> PhysicsWorld::overlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                                glm::quat rotation, QueryFilter filter) {
  if (!isFinite(center) || !isFinite(halfExtents) ||
      glm::any(glm::lessThanEqual(halfExtents, glm::vec3(0.0f))) || !isFinite(rotation) ||
      glm::length(rotation) == 0.0f)
    return {};
  btBoxShape box(toBt(halfExtents));
  return overlap(&box, center, rotation, filter);
}

void PhysicsWorld::castRay(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           QueryFilter filter, bool all, std::vector<RaycastHit>& out) {
  if (!isFinite(origin) || !isFinite(direction) || !(maxDistance > 0.0f)) return;
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !std::isfinite(len)) return;
  flush();
  const glm::vec3 dir = direction / len;
  const float range = std::min(maxDistance, kMaxRayDistance);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * range);
  struct Hits final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    struct Hit {
      btScalar fraction;
      uint64_t order;
      int index;
      Collider* collider;
      btVector3 normal;
    };
    std::vector<Hit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryMay(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const PhysicsBody* b = bodyOf(r.m_collisionObject);
      if (!b) return m_closestHitFraction;
      const int part = b->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = b->colliderAt(part);
      if (!c || !layerAllowed(*c, filter.layerMask)) return m_closestHitFraction;
      const btVector3 normal =
          normalInWorld ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      const Hit hit{r.m_hitFraction, b->order, childIndexOf(*b, c), c, normal};
      if (all) {
        hits.push_back(hit);
        return m_closestHitFraction;
      }
      hits.assign(1, hit);
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      return r.m_hitFraction;
    }
  } hits;
  hits.filter = filter;
  hits.all = all;
  bullet_->world.rayTest(from, to, hits);
  std::sort(hits.hits.begin(), hits.hits.end(), [](auto& x, auto& y) {
    return std::tie(x.fraction, x.order, x.index) < std::tie(y.fraction, y.order, y.index);
  });
  for (auto& h : hits.hits) {
    RaycastHit hit;
    hit.collider = h.collider;
    hit.rigidbody = h.collider->attachedRigidbody();
    hit.distance = float(h.fraction) * range;
    hit.point = origin + dir * hit.distance;
    glm::vec3 n = toGlm(h.normal);
    const float nl = glm::length(n);
    n = nl > 0.0f ? n / nl : -dir;
    if (glm::dot(n, dir) > 0.0f) n = -n;
    hit.normal = n;
    out.push_back(hit);
  }
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, QueryFilter filter) {
  std::vector<RaycastHit> out;
  castRay(origin, direction, maxDistance, filter, false, out);
  if (out.empty()) return std::nullopt;
  return out.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, QueryFilter filter) {
  std::vector<RaycastHit> out;
  castRay(origin, direction, maxDistance, filter, true, out);
  return out;
}

int PhysicsWorld::explode(glm::vec3 center, float radius, float force, float upwardsModifier,
                          ForceMode mode, QueryFilter filter) {
  filter.includeTriggers = false;
  std::vector<Ref<Rigidbody>> pushed;
  for (Collider* c : overlapSphere(center, radius, filter)) {
    Rigidbody* rb = c->attachedRigidbody();
    if (!rb || !rb->isSimulated()) continue;
    if (std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
    pushed.emplace_back(rb);
  }
  int count = 0;
  for (auto& r : pushed) {
    if (Rigidbody* rb = r.get()) {
      rb->addExplosionForce(force, center, radius, upwardsModifier, mode);
      ++count;
    }
  }
  return count;
}

// ---------------------------------------------------------------------------------------------
// Poses
// ---------------------------------------------------------------------------------------------

Pose worldPose(const Transform& t) {
  Pose p;
  const GameObject* parent = t.gameObject().parent();
  if (parent) p = worldPose(parent->transform());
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
