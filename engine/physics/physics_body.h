#pragma once
// Inside the physics: the Bullet side of rigidbodies and colliders. Game code never sees these; it
// talks to Rigidbody, Collider and PhysicsWorld.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace dq {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

inline btVector3 toBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

/// World position, rotation and scale of a scene object.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  bool operator==(const Pose&) const = default;
};

/// The world pose of `t`, composed down from its root in one walk (position, rotation, scale).
Pose worldPose(const Transform& t);
bool isFinite(const Pose& p);
bool isFinite(glm::vec3 v);
bool isFinite(glm::quat q);

/// A collider's shape, made at its object's world scale, in that object's own axes.
struct ShapeBuild {
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<void> data;  ///< what the shape points into (triangles, heights); kept with it
  glm::vec3 offset{0.0f};      ///< shape origin from the object's origin, scaled, in its own axes
  float volume = 0.0f;         ///< cubic units; shares a rigidbody's mass among its colliders
};

/// How a body moves.
enum class BodyKind : uint8_t {
  Static,     ///< never moves (a static collider); becomes `moved` when its object is moved
  Kinematic,  ///< follows its object's transform (kinematic rigidbodies, triggers on rigidbodies)
  Dynamic,    ///< simulated; writes its pose to its object
};

/// One Bullet body: a rigidbody's body (all its solid colliders in one shape) or a collider's body
/// of its own (a static collider, or a trigger). Owned by PhysicsWorld.
struct PhysicsBody {
  PhysicsBody() = default;
  PhysicsBody(const PhysicsBody&) = delete;  // deleted on purpose: Bullet points at it
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  uint64_t order = 0;  ///< creation sequence in its world; contacts are sorted by it
  BodyKind kind = BodyKind::Static;
  bool trigger = false;     ///< a trigger collider's body: reports overlaps, pushes nothing
  bool moved = false;       ///< a static body whose object was moved: runs as kinematic
  bool dirty = false;       ///< the shape must be built again before the next step
  bool inWorld = false;     ///< added to the Bullet world
  bool dead = false;        ///< removed; freed when the list is compacted
  bool warnedPose = false;  ///< the non-finite pose warning was given
  Rigidbody* rigidbody =
      nullptr;                   ///< owner (a rigidbody's body) or the rigidbody a trigger rides on
  Collider* own = nullptr;       ///< the collider of a body of its own
  GameObject* object = nullptr;  ///< whose transform places the body
  std::vector<Collider*>
      members;  ///< a rigidbody's body: its solid colliders, in the order they came
  std::vector<Collider*>
      children;           ///< shape child index -> collider (one entry without a compound)
  bool compound = false;  ///< `shape` is a btCompoundShape of `children`
  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::vector<std::shared_ptr<void>> data;
  Pose lastPose;                 ///< the object's pose at the last sync or write-back
  /// With `poseKnown`, `lastPose` is the object's world pose at this transform version, so a
  /// sync that finds the same version has nothing to compare.
  uint32_t poseVersion = 0;
  bool poseKnown = false;
  glm::vec3 originOffset{0.0f};  ///< body origin from the object origin (scaled, own axes)
  btVector3 inertia{0, 0, 0};    ///< principal moments of a rigidbody's body, kg·m²
  float inertiaMass = 1.0f;      ///< the mass `inertia` was computed for (it scales with mass)
  btVector3 preLinear{0, 0, 0};  ///< velocity going into the step (collision reports)
  btVector3 preAngular{0, 0, 0};
  float dampingDt = 0.0f;  ///< step length the damping was computed for

  /// The body a Bullet object stands for; nullptr for one that is not a PhysicsBody's.
  static PhysicsBody* of(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
  }
  /// The shape child index of `c` (0 when it is not one of the children).
  int childIndex(const Collider* c) const {
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i] == c) return int(i);
    return 0;
  }
  /// The collider of shape child `index` (a contact's or hit's part); the first one otherwise.
  Collider* colliderAt(int index) const {
    if (children.empty()) return nullptr;
    if (!compound || index < 0 || size_t(index) >= children.size()) return children.front();
    return children[size_t(index)];
  }
  /// Body pose from its object's pose: its origin offset applied.
  btTransform transformFrom(const Pose& p) const {
    return btTransform(toBt(p.rotation), toBt(p.position + p.rotation * originOffset));
  }
};

}  // namespace dq
