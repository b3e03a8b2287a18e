#pragma once
// A box-shaped collider.

#include <glm/vec3.hpp>

#include "engine/physics/collider.h"

namespace dq {

/// A box of `size` around `center`, in the object's own axes and scale.
class BoxCollider : public Collider {
 public:
  /// Full size along each axis, before the object's scale; every side above 0. Default 1 × 1 × 1.
  glm::vec3 size() const { return size_; }
  void setSize(glm::vec3 size);

  bool buildShape(ShapeBuild& out, glm::vec3 scale, bool onRigidbody,
                  std::string& problem) const override;
  static void reflect(ClassBuilder<BoxCollider>& c);

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace dq
