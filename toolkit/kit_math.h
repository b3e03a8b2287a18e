#pragma once
// Direction helpers shared by the kit's movers (axes: +X right, +Y up, +Z forward).

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace dq::kit {

/// The rotation whose forward axis is `forward` and whose up axis leans toward `up`; identity for
/// a zero direction. Matches Transform::lookAt.
inline glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f}) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, forward);
  if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(0.0f, 0.0f, -1.0f), forward);
  right = glm::normalize(right);
  return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

/// Turns unit vector `from` toward unit vector `to` by at most `maxRadians`.
inline glm::vec3 rotateTowards(glm::vec3 from, glm::vec3 to, float maxRadians) {
  const float cosAngle = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  if (angle <= maxRadians || angle < 1e-6f) return to;
  glm::vec3 axis = glm::cross(from, to);
  if (glm::dot(axis, axis) < 1e-12f)
    axis = std::fabs(from.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  return glm::normalize(glm::angleAxis(maxRadians, glm::normalize(axis)) * from);
}

/// Angle in degrees between two directions (0 when either is zero).
inline float angleBetween(glm::vec3 a, glm::vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

inline bool isFiniteVec(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace dq::kit
