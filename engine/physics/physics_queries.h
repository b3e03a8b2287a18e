#pragma once
// Questions to the physics about where things are: overlaps of a sphere or a box, rays, and the
// push of an explosion, each seeing only the layers and kinds of collider its filter lets through.

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/physics/rigidbody.h"

class btCollisionShape;
class btCollisionWorld;

namespace dq {

class Collider;

/// Which colliders a query sees.
struct QueryFilter {
  uint32_t layerMask = 0xffffffffu;  ///< bit n: colliders on layer n
  bool includeTriggers = false;      ///< trigger colliders are left out unless set
};

/// What a ray hit. The pointers are valid until something is destroyed; keep Refs, not them.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the collider's rigidbody; nullptr for a static collider
  glm::vec3 point{0.0f};           ///< world point where the ray met the surface
  glm::vec3 normal{0.0f};          ///< unit surface normal there, facing the ray
  float distance = 0.0f;           ///< from the ray's origin to `point`
};

/// The queries on one Bullet world whose bodies are PhysicsBody objects. Owned by PhysicsWorld,
/// which also answers them; `beforeQuery` runs before a query that will look (it gives waiting
/// colliders their bodies). Results come in a fixed order (bodies by the order they were made,
/// then shape parts), so they are the same from run to run.
class PhysicsQueries {
 public:
  PhysicsQueries(btCollisionWorld& world, std::function<void()> beforeQuery)
      : world_(world), beforeQuery_(std::move(beforeQuery)) {}
  PhysicsQueries(const PhysicsQueries&) = delete;  // deleted on purpose: one per PhysicsWorld
  PhysicsQueries& operator=(const PhysicsQueries&) = delete;

  /// Colliders whose shapes overlap the sphere, in the order their bodies were made.
  std::vector<Collider*> overlapSphere(glm::vec3 center, float radius, QueryFilter filter) const;
  /// Colliders whose shapes overlap the box (half sizes in its own axes, turned by `rotation`).
  std::vector<Collider*> overlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                    QueryFilter filter) const;
  /// The nearest surface along the ray within `maxDistance` (clamped to 1e6).
  std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    QueryFilter filter) const;
  /// Every surface along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     QueryFilter filter) const;
  /// addExplosionForce on every dynamic rigidbody with a solid collider overlapping the sphere
  /// (triggers never count); returns how many were pushed.
  int explode(glm::vec3 center, float radius, float force, float upwardsModifier, ForceMode mode,
              QueryFilter filter) const;

 private:
  std::vector<Collider*> overlap(btCollisionShape& shape, glm::vec3 center, glm::quat rotation,
                                 QueryFilter filter) const;
  void castRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, QueryFilter filter,
               bool all, std::vector<RaycastHit>& out) const;

  btCollisionWorld& world_;
  std::function<void()> beforeQuery_;
};

}  // namespace dq
