#pragma once
// The ground straight below a point, for code that must find it without seeing the physics (a
// vehicle's contact shadow). The physics installs the ray when its components are registered;
// without it nothing is found.

#include <functional>
#include <glm/vec3.hpp>
#include <optional>

namespace dq {

class GameObject;

/// The ground a ray found below a point.
struct GroundHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0, 1, 0};
};

/// The nearest solid surface straight below `origin` within `distance`, past the colliders of
/// `self` and its children (a vehicle's body, wheels and bumpers) and past triggers.
using GroundRay = std::function<std::optional<GroundHit>(const GameObject& self, glm::vec3 origin,
                                                         float distance)>;

/// Installs the ray (nullptr removes it).
void setGroundRay(GroundRay ray);
/// Casts the installed ray; nothing without one.
std::optional<GroundHit> castGroundRay(const GameObject& self, glm::vec3 origin, float distance);

}  // namespace dq
