/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule. The setters store the
 * numbers and call shapeChanged() on a real change; finiteness and a positive radius are checked
 * in buildShape(), once the scale is known.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/physics_body.h"

namespace dq {

void CapsuleCollider::setRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (height == height_) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // Clamped before the comparison, so 5 on a Z capsule counts as no change; buildShape() also
  // relies on 0..2 to index the scale.
  axis = std::clamp(axis, 0, 2);
  if (axis == direction_) return;
  direction_ = axis;
  shapeChanged();
}

bool CapsuleCollider::buildShape(ShapeBuild& out, glm::vec3 scale, bool,
                                 std::string& problem) const {
  const int a = direction_;
  // The modulo picks the other two axes: for a = 2 they are 0 and 1.
  const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
  const float r = radius_ * across;
  const float length = height_ * scale[a];
  if (!std::isfinite(r) || !std::isfinite(length) || !(r > 0.0f) || !isFinite(center())) {
    problem = "has a zero, negative or non-finite radius or height";
    return false;
  }
  // Bullet wants the length between the cap centres. Radius 0.5 and height 2 leave 1; height 0.8
  // would leave -0.2, so it stops at 0.
  const float cylinder = std::max(0.0f, length - 2.0f * r);
  switch (a) {
    case 0:
      out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      break;
    case 2:
      out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    default:
      out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
  }
  out.offset = center() * scale;
  out.volume = std::numbers::pi_v<float> * r * r * (cylinder + 4.0f / 3.0f * r);
  return true;
}

void CapsuleCollider::reflect(ClassBuilder<CapsuleCollider>& c) {
  c.name("CapsuleCollider")
      .base<Collider>()
      .property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
      .property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
      .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace dq
