#pragma once
// Base of the collision shapes on scene objects.

#include <glm/vec3.hpp>
#include <string>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;
struct ShapeBuild;

/// A shape on a scene object. Which body it belongs to is decided when it (or a rigidbody above
/// it) is enabled:
/// - a solid collider on the object of a Rigidbody, or below it in the hierarchy (up to the
///   nearest Rigidbody), is part of that rigidbody's body (several make a compound);
/// - a solid collider with no Rigidbody above it is static; moving its object moves it (then it
///   runs as kinematic, pushing what it meets);
/// - a trigger collider (`isTrigger`) is a body of its own that pushes nothing; it follows its
///   object, and rides on the Rigidbody above it if there is one.
/// The object's world scale applies to the shape. Disabling the collider, deactivating its object
/// or destroying it takes it out of the physics at once; enabling it puts it back. After
/// setParent to another rigidbody, disable and enable the collider to move it there.
class Collider : public Component {
 public:
  static constexpr int kLayerCount = 32;

  Collider();
  ~Collider() override;

  // ---- settings (reflected) ----
  /// Reports overlaps (onTriggerEnter/Stay/Exit) instead of colliding.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  /// Shape centre in the object's own axes, before its scale.
  glm::vec3 center() const { return center_; }
  void setCenter(glm::vec3 center);
  /// 0..31; queries take a mask of layers (QueryFilter::layerMask). Contacts ignore layers.
  int layer() const { return layer_; }
  void setLayer(int layer);
  /// Friction coefficient, 0 and up (two colliders touching use the average); default 0.6. A
  /// rigidbody made of several colliders uses the average of its colliders.
  float friction() const { return friction_; }
  void setFriction(float friction);
  /// Restitution 0 (no bounce) to 1 (full bounce); two colliders use the average.
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // ---- state ----
  /// The rigidbody this collider is part of (or rides on, for a trigger); nullptr when static or
  /// not in the physics.
  Rigidbody* attachedRigidbody() const;
  /// The physics world it is in; nullptr while disabled, inactive or in a World without one.
  PhysicsWorld* physicsWorld() const { return physics_; }
  /// True while it is in the physics with a usable shape.
  bool isInPhysics() const { return body_ != nullptr && inShape_; }
  /// World-space bounds of its shape; false when it is not in the physics.
  bool bounds(glm::vec3& min, glm::vec3& max) const;

  void onEnable() final;
  void onDisable() final;

  static void reflect(ClassBuilder<Collider>& c);

  /// Makes the shape at the object's world `scale`. Returns false with a reason in `problem` when
  /// the settings make no usable shape. `onRigidbody`: it will be part of a rigidbody's body.
  virtual bool buildShape(ShapeBuild& out, glm::vec3 scale, bool onRigidbody,
                          std::string& problem) const = 0;
  /// True for shapes that cannot move (height fields): always a static body of their own.
  virtual bool staticOnly() const { return false; }

 protected:
  /// Call after a setting of the shape changed: the shape is made again before the next step.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend class ShapeBuilder;

  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  int layer_ = 0;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;

  PhysicsWorld* physics_ = nullptr;  // set while registered
  PhysicsBody* body_ = nullptr;      // the body it is part of; nullptr while waiting or unusable
  bool pending_ = false;             // waiting for its body at the next step or query
  bool inShape_ = false;             // part of its body's shape (false: the shape was unusable)
  bool warnedShape_ = false;         // the unusable-shape warning was given
  bool warnedTrigger_ = false;       // the unnoticed-trigger warning was given
};

}  // namespace dq
