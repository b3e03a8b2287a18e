/*
 * Turns a full box size into a Bullet box: setSize() stores even a bad value and asks for a
 * rebuild, and buildShape() is where sizes get rejected.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/physics_body.h"

namespace dq {

void BoxCollider::setSize(glm::vec3 size) {
  if (size == size_) return;
  size_ = size;
  shapeChanged();
}

bool BoxCollider::buildShape(ShapeBuild& out, glm::vec3 scale, bool, std::string& problem) const {
  const glm::vec3 half = size_ * scale * 0.5f;
  if (!isFinite(half) || !isFinite(center()) ||
      !(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) {
    problem = "has a zero, negative or non-finite size";
    return false;
  }
  // Bullet takes half extents: size (2, 1, 1) at scale 1 gives (1, 0.5, 0.5) and a volume of 2.
  out.shape = std::make_unique<btBoxShape>(toBt(half));
  out.offset = center() * scale;
  out.volume = 8.0f * half.x * half.y * half.z;
  return true;
}

void BoxCollider::reflect(ClassBuilder<BoxCollider>& c) {
  c.name("BoxCollider")
      .base<Collider>()
      .property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace dq
