/*
 * Turns the place of a sound relative to the listener into a loudness and two channel gains.
 * spatialMix runs the other functions in turn; the pan feeds the channel gains, while the distance
 * gain stays separate for the caller to apply.
 */
#include "engine/audio/spatial_mix.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace dq {
namespace {
constexpr float kTinyDistance = 1e-4f;  // below this a sound sits on the listener
}

float distanceGain(float distance, float minDistance, float maxDistance) {
  const float lo = std::max(minDistance, kTinyDistance);
  // hi is at least lo, so the two returns below catch hi == lo before it can divide by zero.
  const float hi = std::max(maxDistance, lo);
  if (distance <= lo) return 1.0f;
  if (distance >= hi) return 0.0f;
  const float fade = (hi - distance) / (hi - lo);
  // With 1 and 100, a distance of 10 gives 1/10 * 90/99, about 0.09.
  return std::clamp(lo / distance * fade, 0.0f, 1.0f);
}

float stereoPan(glm::vec3 listener, glm::vec3 listenerRight, glm::vec3 source, float minDistance) {
  const glm::vec3 offset = source - listener;
  const float distance = glm::length(offset);
  const float rightLength = glm::length(listenerRight);
  if (distance < kTinyDistance || rightLength < kTinyDistance) return 0.0f;
  float pan = glm::dot(offset / distance, listenerRight / rightLength);
  const float lo = std::max(minDistance, kTinyDistance);
  // With minDistance 2, a source 1 unit to the right pans 0.5 instead of 1.
  if (distance < lo) pan *= distance / lo;
  return std::clamp(pan, -1.0f, 1.0f);
}

StereoGains panGains(float pan) {
  const float p = std::clamp(pan, -1.0f, 1.0f);
  return {std::min(1.0f, 1.0f - p), std::min(1.0f, 1.0f + p)};
}

SpatialMix spatialMix(glm::vec3 listener, glm::vec3 listenerRight, glm::vec3 source,
                      float minDistance, float maxDistance) {
  SpatialMix mix;
  mix.gain = distanceGain(glm::length(source - listener), minDistance, maxDistance);
  mix.pan = stereoPan(listener, listenerRight, source, minDistance);
  mix.stereo = panGains(mix.pan);
  return mix;
}

}  // namespace dq
