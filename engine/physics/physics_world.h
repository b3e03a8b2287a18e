#pragma once
// The physics of one World on Bullet: bodies for rigidbodies and colliders, one fixed step per
// physics step of the World, trigger and collision contacts, and queries.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

class btDiscreteDynamicsWorld;

namespace dq {

class Collider;
class ContactTracker;
class Rigidbody;
class ShapeBuilder;
struct PhysicsBody;
struct Pose;

/// How the world simulates; the defaults suit the game.
struct PhysicsSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s²
  int solverIterations = 10;              ///< contact solver passes per step; more is stiffer
};

/// The physics of a World. The host creates one after the World (`PhysicsWorld physics(world);`)
/// and destroys it before the World; it adds itself to the World's subsystems and any component
/// finds it with world().service<PhysicsWorld>(). Colliders and rigidbodies enabled before it
/// existed join when it is made; in a World without one they do nothing (one warning).
///
/// Each physics step of the World (0.02 s of game time, after every fixedUpdate): bodies waiting
/// for a shape get one; kinematic and moved transforms go into Bullet; forces added since the last
/// step apply; Bullet steps once by exactly that time; dynamic bodies write their poses to their
/// transforms; then contacts are delivered. A time scale of 0 runs no step, so nothing moves.
///
/// Contacts. Triggers report onTriggerEnter when an overlap begins (contact distance <= 0),
/// onTriggerStay on every step it lasts, onTriggerExit when it ends. Two solid bodies report
/// onCollisionEnter when they begin touching (again only after they have come apart). A pair
/// needs a rigidbody on at least one side (kinematic counts; for two solid sides a dynamic one).
/// One report per pair of bodies: the colliders named are the trigger and, on a rigidbody made
/// of several colliders, the one touched first. Each side's report goes to every component of the
/// collider's object and, when that collider belongs to (or rides on) a rigidbody on another
/// object, to every component of the rigidbody's object as well; the collider's object first.
/// Components get reports whether they are enabled or not, as long as their object is active.
/// After a step, reports go out pair by pair in the order the two bodies were made (triggers
/// first, then collisions), the side made first first. Bodies are made at the first step or query
/// after their components were enabled: rigidbodies first, then colliders in the order they were
/// enabled. Before every single call the receiver's object must
/// still be active and both colliders still in the physics, so an object deactivated or destroyed
/// by an earlier report of the same step hears nothing more, and nobody hears about it.
/// When a collider leaves the physics (disabled, its object deactivated or destroyed, its trigger
/// flag changed), each overlap it was in ends at once: the other side gets onTriggerExit from
/// inside that call, while the leaving collider is still valid; the leaving side hears nothing.
///
/// Results are the same, bit for bit, from run to run for the same inputs.
///
/// It keeps the Bullet world, the bodies, the step and the sync with transforms; the pairing and
/// delivery of contacts (ContactTracker), the making of shapes (ShapeBuilder) and the queries
/// (PhysicsQueries) are its parts.
class PhysicsWorld final : public Subsystem {
 public:
  explicit PhysicsWorld(World& world, PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;  // deleted on purpose: bodies point at it
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  World& world() const { return world_; }
  glm::vec3 gravity() const { return gravity_; }
  void setGravity(glm::vec3 metresPerSecondSquared);

  /// One fixed step of `dt` seconds (the World calls it in its physics steps).
  void physicsStep(float dt) override;

  // ---- queries (see the world as it was after the last step) ----
  /// Colliders whose shapes overlap the sphere, in the order their bodies were made.
  std::vector<Collider*> overlapSphere(glm::vec3 center, float radius, QueryFilter filter = {});
  /// Colliders whose shapes overlap the box (half sizes in its own axes, turned by `rotation`).
  std::vector<Collider*> overlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                    glm::quat rotation = glm::quat(1, 0, 0, 0),
                                    QueryFilter filter = {});
  /// The nearest surface along the ray within `maxDistance` (clamped to 1e6); `direction` need not
  /// be unit length. Nothing for a zero or non-finite ray; a ray starting inside a shape does not
  /// see that shape.
  std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = 1e6f,
                                    QueryFilter filter = {});
  /// Every surface along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(glm::vec3 origin, glm::vec3 direction,
                                     float maxDistance = 1e6f, QueryFilter filter = {});
  /// addExplosionForce on every dynamic rigidbody with a solid collider overlapping the sphere;
  /// returns how many were pushed.
  int explode(glm::vec3 center, float radius, float force, float upwardsModifier = 0.0f,
              ForceMode mode = ForceMode::Force, QueryFilter filter = {});

  // ---- for tests and tools ----
  size_t bodyCount() const;                     ///< Bullet bodies in the world
  int64_t stepCount() const { return steps_; }  ///< physics steps run
  /// The Bullet world, for toolkit code that needs Bullet itself (a raycast vehicle).
  btDiscreteDynamicsWorld* bulletWorld() const;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Bullet;

  // registration, from the components' onEnable/onDisable and setters
  void addCollider(Collider& c);
  void removeCollider(Collider& c, bool report);
  void colliderShapeChanged(Collider& c);
  void colliderKindChanged(Collider& c);
  void colliderMaterialChanged(Collider& c);
  void addRigidbody(Rigidbody& rb);
  void removeRigidbody(Rigidbody& rb, bool report);
  void rigidbodyChanged(Rigidbody& rb);
  void rigidbodyShapeChanged(Rigidbody& rb);

  // bodies
  void flush();
  PhysicsBody& newBody();
  void assign(Collider& c);
  void pend(Collider& c);
  /// Takes `c` out of its body; false when a report destroyed `c` meanwhile.
  bool detach(Collider& c, bool report);
  void compactBodies();
  void destroyBody(PhysicsBody& body);
  void rebuild(PhysicsBody& body);
  void applySettings(PhysicsBody& body);
  void addToBullet(PhysicsBody& body);
  void removeFromBullet(PhysicsBody& body, bool wakeNeighbours = true);
  void wakeAround(const PhysicsBody& body);
  Rigidbody* nearestRigidbody(const Collider& c) const;
  bool canPair(const PhysicsBody& a, const PhysicsBody& b) const;

  // the step
  void syncFromTransforms();
  void applyForces(float dt);
  void writeBack();

  World& world_;
  glm::vec3 gravity_;
  std::unique_ptr<Bullet> bullet_;
  std::unique_ptr<ShapeBuilder> shapes_;
  std::unique_ptr<ContactTracker> contacts_;
  PhysicsQueries queries_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // in order of making; dead ones compacted
  bool bodiesDirty_ = false;                          // a body died since the last compaction
  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<Ref<Rigidbody>> pendingRigidbodies_;
  std::vector<Collider*> registered_;  // every collider in this world (for the destructor)
  std::vector<Rigidbody*> registeredBodies_;
  uint64_t nextOrder_ = 1;
  int64_t steps_ = 0;
  bool needsFlush_ = false;  // something waits for a body or a new shape
};

}  // namespace dq
