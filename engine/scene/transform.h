#pragma once
// Position, rotation and scale of a scene object, local to its parent.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace dq {

class GameObject;

/// Axes: +X right, +Y up, +Z forward (left-handed, as the content is authored). Euler angles are
/// degrees, applied Z, then X, then Y (roll, pitch, yaw).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 p) { localPosition_ = p; }
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 s) { localScale_ = s; }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  /// World position: the parent chain applied to the local position.
  glm::vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
  void setPosition(glm::vec3 world) {
    if (parent_)
      setPositionUnderParent(world);
    else
      localPosition_ = world;
  }
  glm::quat rotation() const;
  void setRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  /// Product of the scales up the chain (exact only without rotated non-uniform parents).
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  /// Local-to-world matrix.
  glm::mat4 localToWorld() const;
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

  /// Euler (degrees, Z-X-Y order) to quaternion and back; angles come back in [0, 360).
  static glm::quat fromEuler(glm::vec3 degrees);
  static glm::vec3 toEuler(glm::quat q);

 private:
  friend class World;
  glm::vec3 positionUnderParent() const;
  void setPositionUnderParent(glm::vec3 world);

  GameObject& owner_;
  const Transform* parent_ = nullptr;  // the parent object's transform; kept by the World
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace dq
