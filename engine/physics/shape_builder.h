#pragma once
// Bullet shapes for bodies from their colliders' settings: a collider's own shape, or all the
// solid colliders of a rigidbody in one (a compound), at the objects' world scale, with the
// rigidbody's inertia from the parts.

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/physics/physics_body.h"

namespace dq {

class Collider;

/// Builds the shape of a body and installs it (making the body's btRigidBody on its first build).
/// Owned by PhysicsWorld; the body must be out of the Bullet world while it is built. Keeps its
/// working lists from build to build, so rebuilding a rigidbody's compound allocates little.
class ShapeBuilder {
 public:
  ShapeBuilder() = default;
  ShapeBuilder(const ShapeBuilder&) = delete;  // deleted on purpose: one per PhysicsWorld
  ShapeBuilder& operator=(const ShapeBuilder&) = delete;

  /// Makes `body`'s shape with its object at `pose` and installs it: its collider's own shape, or
  /// its rigidbody's colliders (one collider on the rigidbody's object at the body's origin goes
  /// in as it is, anything else as a compound; none gives an empty shape). Colliders that make no
  /// usable shape are warned about once and left out. False only for a collider's own body whose
  /// collider makes no shape: the body then keeps what it had.
  bool build(PhysicsBody& body, const Pose& pose);

 private:
  // One collider's shape in a rigidbody's body.
  struct Part {
    Collider* collider = nullptr;
    ShapeBuild build;
    glm::vec3 position{0.0f};  // in the body's frame
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  bool buildOwn(PhysicsBody& body, const Pose& pose);
  void buildRigidbody(PhysicsBody& body, const Pose& pose);
  void computeInertia(PhysicsBody& body, float mass);
  /// Puts `shape` on the body (its btRigidBody made if it has none) and frees the old shapes.
  static void install(PhysicsBody& body, std::unique_ptr<btCollisionShape> shape,
                      std::vector<std::unique_ptr<btCollisionShape>> childShapes);
  /// Builds `c` at `scale`; false (warned once) when it makes no usable shape.
  static bool buildCollider(Collider& c, glm::vec3 scale, bool onRigidbody, ShapeBuild& out);

  std::vector<Part> parts_;
  std::vector<float> masses_;
};

}  // namespace dq
