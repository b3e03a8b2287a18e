#pragma once
// What a component hears when its body begins touching another solid body.

#include <glm/vec3.hpp>

namespace dq {

class Collider;
class GameObject;
class Rigidbody;

/// Handed to Component::onCollisionEnter. Transient: valid only during the call, do not keep it or
/// its pointers (keep a Ref to the object instead).
struct Collision {
  Collider* collider = nullptr;    ///< the other side's collider that was touched
  Rigidbody* rigidbody = nullptr;  ///< the other side's rigidbody; nullptr for a static collider
  GameObject* gameObject =
      nullptr;             ///< the other side's rigidbody object, else its collider's object
  glm::vec3 point{0.0f};   ///< world point of the deepest contact
  glm::vec3 normal{0.0f};  ///< unit; points from the other side toward the receiver
  /// Velocity of the other side minus the receiver's at `point`, m/s, as they were going into the
  /// step that made the contact (before the impact was resolved). A box landing on the ground
  /// hears about (0, +speed, 0).
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace dq
