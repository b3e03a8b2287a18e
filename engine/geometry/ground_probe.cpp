/*
 * Keeps one shared ray function, empty until something is installed; casting forwards to it and
 * finds nothing while it is empty.
 */
#include "engine/geometry/ground_probe.h"

namespace dq {
namespace {

GroundRay& installedRay() {
  static GroundRay ray;
  return ray;
}

}  // namespace

void setGroundRay(GroundRay ray) {
  installedRay() = std::move(ray);
}

std::optional<GroundHit> castGroundRay(const GameObject& self, glm::vec3 origin, float distance) {
  const GroundRay& ray = installedRay();
  if (!ray) return std::nullopt;
  return ray(self, origin, distance);
}

}  // namespace dq
