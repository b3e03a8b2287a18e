#pragma once
// The arithmetic of positioned sound: loudness by distance and left/right panning. Pure functions.

#include <glm/vec3.hpp>

namespace dq {

/// Gains of the left and right output channel, each 0..1.
struct StereoGains {
  float left = 1.0f;
  float right = 1.0f;
};

/// How a sound at some point reaches the listener.
struct SpatialMix {
  float gain = 1.0f;   ///< 0..1, multiplies the source's volume
  float pan = 0.0f;    ///< -1 full left .. 1 full right
  StereoGains stereo;  ///< panGains(pan)
};

/// Loudness 0..1 of a sound `distance` scene units away: 1 up to `minDistance`, then falling as
/// minDistance / distance, faded linearly so it is 0 from `maxDistance` on. Typical 1 and 100.
float distanceGain(float distance, float minDistance, float maxDistance);

/// Left/right position -1..1 of a sound at `source` for a listener at `listener` whose right-hand
/// direction is `listenerRight`; sounds closer than `minDistance` drift towards the centre.
float stereoPan(glm::vec3 listener, glm::vec3 listenerRight, glm::vec3 source, float minDistance);

/// Channel gains for a pan: the near side stays full, the far side falls to 0 at full pan.
StereoGains panGains(float pan);

/// Distance gain and panning together.
SpatialMix spatialMix(glm::vec3 listener, glm::vec3 listenerRight, glm::vec3 source,
                      float minDistance, float maxDistance);

}  // namespace dq
