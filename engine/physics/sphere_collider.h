#pragma once
// A ball-shaped collider.

#include "engine/physics/collider.h"

namespace dq {

/// A ball of `radius` around `center`; the largest axis of the object's scale sizes it.
class SphereCollider : public Collider {
 public:
  /// Before the object's scale, above 0; default 0.5.
  float radius() const { return radius_; }
  void setRadius(float radius);

  bool buildShape(ShapeBuild& out, glm::vec3 scale, bool onRigidbody,
                  std::string& problem) const override;
  static void reflect(ClassBuilder<SphereCollider>& c);

 private:
  float radius_ = 0.5f;
};

}  // namespace dq
