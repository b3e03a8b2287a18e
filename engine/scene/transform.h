#pragma once
// Position, rotation and scale of a scene object, local to its parent.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace dq {

class GameObject;

/// Axes: +X right, +Y up, +Z forward (left-handed, as the content is authored). Euler angles are
/// degrees, applied Z, then X, then Y (roll, pitch, yaw).
///
/// The world matrix, rotation and scale are kept once computed, until the object or one of its
/// ancestors changes (any local setter, or a new parent): reading a pose walks no chain then.
/// `version()` changes whenever the world pose may have changed, so a reader that keeps its own
/// copy of the pose (the physics) compares that number instead of the pose.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    invalidate();
  }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    invalidate();
  }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s) {
    localScale_ = s;
    invalidate();
  }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  /// World position: the parent chain applied to the local position.
  glm::vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
  void setPosition(glm::vec3 world) {
    if (parent_)
      setPositionUnderParent(world);
    else
      localPosition_ = world;
    invalidate();
  }
  glm::quat rotation() const { return parent_ ? world().rotation : localRotation_; }
  void setRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  /// Product of the scales up the chain (exact only without rotated non-uniform parents).
  glm::vec3 lossyScale() const { return parent_ ? world().scale : localScale_; }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  /// Local-to-world matrix.
  glm::mat4 localToWorld() const { return world().matrix; }
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }

  /// Moves by `delta`, in the object's own axes when `ownFrame` is set, else in world axes.
  void translate(glm::vec3 delta, bool ownFrame = true);
  /// Rotates by Euler degrees about the object's own axes (or world axes).
  void rotate(glm::vec3 degrees, bool ownFrame = true);
  /// Turns so that forward points at `target` with `worldUp` as up.
  void lookAt(glm::vec3 target, glm::vec3 worldUp = glm::vec3(0, 1, 0));

  GameObject& gameObject() const { return owner_; }

  /// Changes (not necessarily by one) every time the world pose may have changed: a local setter
  /// here or on an ancestor, or a new parent. Equal numbers mean an equal world pose.
  uint32_t version() const {
    world();  // a version is only handed out for a computed pose; see invalidate()
    return version_;
  }

  /// Euler (degrees, Z-X-Y order) to quaternion and back; angles come back in [0, 360).
  static glm::quat fromEuler(glm::vec3 degrees);
  static glm::vec3 toEuler(glm::quat q);

 private:
  friend class GameObject;  // sets parent_ when the object moves in the tree
  struct WorldPose {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  /// The cached world pose, computed first when stale.
  const WorldPose& world() const {
    if (stale_) refresh();
    return world_;
  }
  void refresh() const;
  /// Marks this pose and those of all descendants stale. A stale transform's descendants are all
  /// stale already (a pose is computed only after its parent's), so the walk stops at one.
  void invalidate() {
    if (!stale_) invalidateTree();
  }
  void invalidateTree();
  glm::vec3 positionUnderParent() const;
  void setPositionUnderParent(glm::vec3 world);

  // The local pose and what a frame step that moves the object reads first fill the first
  // 64 bytes (GameObject starts its transform on a cache line); the computed world pose follows.
  GameObject& owner_;
  const Transform* parent_ = nullptr;  // the parent object's transform; kept by GameObject
  // The version moves on when a computed pose goes stale, so every version a reader saw belongs
  // to one computed pose and the next change gives a new number.
  mutable bool stale_ = true;
  uint32_t version_ = 0;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable WorldPose world_;
};

}  // namespace dq
