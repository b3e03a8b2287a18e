#pragma once
// A capsule-shaped collider: a cylinder with round ends.

#include "engine/physics/collider.h"

namespace dq {

/// A capsule along one of the object's axes, around `center`.
class CapsuleCollider : public Collider {
 public:
  /// Radius of the round ends, before scale, above 0; default 0.5. The larger scale of the two
  /// axes across the capsule sizes it.
  float radius() const { return radius_; }
  void setRadius(float radius);
  /// Length from end to end, round ends included, before scale; default 2. Below 2 × radius the
  /// capsule is a ball.
  float height() const { return height_; }
  void setHeight(float height);
  /// Axis it lies along: 0 X, 1 Y (default), 2 Z.
  int direction() const { return direction_; }
  void setDirection(int axis);

  bool buildShape(ShapeBuild& out, glm::vec3 scale, bool onRigidbody,
                  std::string& problem) const override;
  static void reflect(ClassBuilder<CapsuleCollider>& c);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace dq
