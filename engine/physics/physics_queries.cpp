/*
 * Answers overlap, ray and explosion queries by handing Bullet a probe and collecting what its
 * callbacks report. Candidates are narrowed in two stages: first the whole body, then the layer of
 * the collider that was hit, since one body can carry several. Overlaps are sorted by body order
 * and shape part, rays by distance first, because Bullet promises no order. Both overlap shapes
 * share one routine, both ray forms share castRay, and explode builds on the sphere overlap.
 * Arguments are checked before the pre-query hook runs, so a rejected query builds no bodies.
 */
#include "engine/physics/physics_queries.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <tuple>

#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"

namespace dq {
namespace {

constexpr float kMaxRayDistance = 1e6f;

// Layer 3 tests bit 3, so a mask of 0x8 lets it through. The shift is defined only for layers 0 to
// 31.
bool layerAllowed(const Collider& c, uint32_t mask) {
  return (mask >> uint32_t(c.layer())) & 1u;
}

// Runs once per body, before its shape is looked at, so it cannot judge layers. Bodies already
// destroyed but not yet freed are refused here.
bool queryMay(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
  const PhysicsBody* b =
      PhysicsBody::of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  return b && !b->dead && !b->children.empty() && (filter.includeTriggers || !b->trigger);
}

}  // namespace

std::vector<Collider*> PhysicsQueries::overlap(btCollisionShape& shape, glm::vec3 center,
                                               glm::quat rotation, QueryFilter filter) const {
  beforeQuery_();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(toBt(glm::normalize(rotation)), toBt(center)));
  struct Found final : btCollisionWorld::ContactResultCallback {
    // Bullet may pass the probe on either side of a pair; this pointer tells which side is the
    // world's body.
    const btCollisionObject* probe = nullptr;
    QueryFilter filter;
    std::vector<std::tuple<uint64_t, int, Collider*>> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryMay(proxy, filter); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // A positive distance means the shapes are near but do not touch.
      if (cp.getDistance() > 0) return 0;
      const bool probeFirst = w0->getCollisionObject() == probe;
      const PhysicsBody* b =
          PhysicsBody::of(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject());
      if (!b) return 0;
      Collider* c = b->colliderAt(probeFirst ? i1 : i0);
      if (!c || !layerAllowed(*c, filter.layerMask)) return 0;
      // One collider can yield several contact points, and each adds an entry here.
      hits.emplace_back(b->order, b->childIndex(c), c);
      return 0;
    }
  } found;
  found.probe = &probe;
  found.filter = filter;
  world_.contactTest(&probe, found);
  // Sorting also puts a collider's repeated entries side by side, which the back() test below
  // relies on: (4,1,A), (2,0,B), (4,1,A) comes out as B, A.
  std::sort(found.hits.begin(), found.hits.end(), [](auto& x, auto& y) {
    return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
  });
  std::vector<Collider*> out;
  for (auto& h : found.hits)
    if (out.empty() || out.back() != std::get<2>(h)) out.push_back(std::get<2>(h));
  return out;
}

std::vector<Collider*> PhysicsQueries::overlapSphere(glm::vec3 center, float radius,
                                                     QueryFilter filter) const {
  if (!isFinite(center) || !std::isfinite(radius) || radius <= 0.0f) return {};
  btSphereShape sphere(radius);
  return overlap(sphere, center, glm::quat(1, 0, 0, 0), filter);
}

std::vector<Collider*> PhysicsQueries::overlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                                  glm::quat rotation, QueryFilter filter) const {
  // One flat side is enough to refuse the box. A zero quaternion names no rotation, so it is
  // refused before overlap would normalize it.
  if (!isFinite(center) || !isFinite(halfExtents) ||
      glm::any(glm::lessThanEqual(halfExtents, glm::vec3(0.0f))) || !isFinite(rotation) ||
      glm::length(rotation) == 0.0f)
    return {};
  btBoxShape box(toBt(halfExtents));
  return overlap(box, center, rotation, filter);
}

// Appends to `out`, and leaves it alone when the arguments are unusable or nothing is hit. With
// `all` unset the search narrows to the nearest hit as it goes.
void PhysicsQueries::castRay(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                             QueryFilter filter, bool all, std::vector<RaycastHit>& out) const {
  // Written as a negated comparison so that a NaN distance fails too; an infinite one passes and
  // is clamped below.
  if (!isFinite(origin) || !isFinite(direction) || !(maxDistance > 0.0f)) return;
  const float len = glm::length(direction);
  // Finite but huge components can still overflow the length to infinity.
  if (!(len > 0.0f) || !std::isfinite(len)) return;
  beforeQuery_();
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
      const PhysicsBody* b = PhysicsBody::of(r.m_collisionObject);
      if (!b) return m_closestHitFraction;
      // Without a compound this field may number a mesh's triangle rather than a shape part, so -1
      // is passed.
      const int part = b->compound && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = b->colliderAt(part);
      if (!c || !layerAllowed(*c, filter.layerMask)) return m_closestHitFraction;
      const btVector3 normal =
          normalInWorld ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      const Hit hit{r.m_hitFraction, b->order, b->childIndex(c), c, normal};
      // The fraction stays as it was, so surfaces farther along are still reported.
      if (all) {
        hits.push_back(hit);
        return m_closestHitFraction;
      }
      // The lowered fraction makes Bullet pass over anything farther from here on.
      hits.assign(1, hit);
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      return r.m_hitFraction;
    }
  } hits;
  hits.filter = filter;
  hits.all = all;
  world_.rayTest(from, to, hits);
  std::sort(hits.hits.begin(), hits.hits.end(), [](auto& x, auto& y) {
    return std::tie(x.fraction, x.order, x.index) < std::tie(y.fraction, y.order, y.index);
  });
  for (auto& h : hits.hits) {
    RaycastHit hit;
    hit.collider = h.collider;
    hit.rigidbody = h.collider->attachedRigidbody();
    // The fraction runs from 0 to 1 over the clamped range: 0.25 of a range of 40 is a distance of
    // 10, whatever the length of `direction` was.
    hit.distance = float(h.fraction) * range;
    hit.point = origin + dir * hit.distance;
    glm::vec3 n = toGlm(h.normal);
    const float nl = glm::length(n);
    n = nl > 0.0f ? n / nl : -dir;
    // A surface met from behind is flipped: a ray going (0,-1,0) onto a normal of (0,-1,0) reports
    // (0,1,0).
    if (glm::dot(n, dir) > 0.0f) n = -n;
    hit.normal = n;
    out.push_back(hit);
  }
}

std::optional<RaycastHit> PhysicsQueries::raycast(glm::vec3 origin, glm::vec3 direction,
                                                  float maxDistance, QueryFilter filter) const {
  std::vector<RaycastHit> out;
  castRay(origin, direction, maxDistance, filter, false, out);
  if (out.empty()) return std::nullopt;
  return out.front();
}

std::vector<RaycastHit> PhysicsQueries::raycastAll(glm::vec3 origin, glm::vec3 direction,
                                                   float maxDistance, QueryFilter filter) const {
  std::vector<RaycastHit> out;
  castRay(origin, direction, maxDistance, filter, true, out);
  return out;
}

int PhysicsQueries::explode(glm::vec3 center, float radius, float force, float upwardsModifier,
                            ForceMode mode, QueryFilter filter) const {
  filter.includeTriggers = false;
  std::vector<Ref<Rigidbody>> pushed;
  for (Collider* c : overlapSphere(center, radius, filter)) {
    Rigidbody* rb = c->attachedRigidbody();
    if (!rb || !rb->isSimulated()) continue;
    // A rigidbody with three colliders in the sphere is pushed once, not three times.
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

}  // namespace dq
