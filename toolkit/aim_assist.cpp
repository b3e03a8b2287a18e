/*
 * Works out where to aim at a target moving in a straight line: leadDirection first rejects
 * targets outside the cone, then moves the aim point ahead by the time interceptTime finds, or
 * keeps the present position when there is none.
 */
#include "toolkit/aim_assist.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "toolkit/kit_math.h"

namespace dq::kit {

std::optional<float> interceptTime(glm::vec3 offset, glm::vec3 velocity, float speed) {
  // (v.v - s^2) t^2 + 2 (o.v) t + o.o = 0
  const float a = glm::dot(velocity, velocity) - speed * speed;
  const float b = 2.0f * glm::dot(offset, velocity);
  const float c = glm::dot(offset, offset);
  // At equal speeds the square term vanishes and dividing by 2a would fail, so the linear rest is
  // solved. Target 10 m ahead, closing at 100 against a round of 100: b = -2000, c = 100, t = 0.05
  // s.
  if (std::fabs(a) < 1e-6f) {
    if (std::fabs(b) < 1e-9f) return std::nullopt;
    const float t = -c / b;
    return t > 0.0f ? std::optional<float>(t) : std::nullopt;
  }
  const float disc = b * b - 4.0f * a * c;
  if (disc < 0.0f) return std::nullopt;
  const float root = std::sqrt(disc);
  const float t1 = (-b - root) / (2.0f * a), t2 = (-b + root) / (2.0f * a);
  const float lo = std::min(t1, t2), hi = std::max(t1, t2);
  if (lo > 0.0f) return lo;
  if (hi > 0.0f) return hi;
  return std::nullopt;
}

std::optional<glm::vec3> leadDirection(glm::vec3 muzzle, glm::vec3 forward, const LeadTarget& target,
                                       float roundSpeed, float coneDegrees) {
  // Written as negated comparisons so that NaN is refused too.
  if (!(coneDegrees > 0.0f) || !(roundSpeed > 0.0f)) return std::nullopt;
  const glm::vec3 offset = target.position - muzzle;
  if (glm::dot(offset, offset) < 1e-8f) return std::nullopt;
  if (angleBetween(forward, offset) > coneDegrees) return std::nullopt;
  glm::vec3 aimAt = target.position;
  if (const auto t = interceptTime(offset, target.velocity, roundSpeed))
    aimAt = target.position + target.velocity * *t;
  const glm::vec3 dir = aimAt - muzzle;
  if (!isFiniteVec(dir) || glm::dot(dir, dir) < 1e-8f) return glm::normalize(offset);
  return glm::normalize(dir);
}

}  // namespace dq::kit
