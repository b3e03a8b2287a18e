/*
 * Makes a ball whose size is the set radius times the largest scale axis, and reports its offset
 * and volume along with it.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/physics_body.h"

namespace dq {

void SphereCollider::setRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

bool SphereCollider::buildShape(ShapeBuild& out, glm::vec3 scale, bool,
                                std::string& problem) const {
  // Radius 0.5 at scale (1, 2, 3) gives 1.5, while the centre below is still scaled axis by axis.
  const float r = radius_ * std::max({scale.x, scale.y, scale.z});
  if (!std::isfinite(r) || !(r > 0.0f) || !isFinite(center())) {
    problem = "has a zero, negative or non-finite radius";
    return false;
  }
  out.shape = std::make_unique<btSphereShape>(r);
  out.offset = center() * scale;
  out.volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
  return true;
}

void SphereCollider::reflect(ClassBuilder<SphereCollider>& c) {
  c.name("SphereCollider")
      .base<Collider>()
      .property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace dq
