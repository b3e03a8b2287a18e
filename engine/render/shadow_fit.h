#pragma once
// Where the sun's shadow map lies: a square seen along the light that holds the part of the view
// from the camera's near plane to `distance` in front of it. The square's size depends only on
// the camera's lens, not on where it looks, and its corner moves in whole shadow-map texels, so
// shadow edges stay put while the camera turns and drives instead of crawling. No GL here.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace dq {

struct ShadowView {
  glm::vec3 eye{0.0f};             ///< camera position
  glm::vec3 forward{0, 0, 1};      ///< unit, the way the camera looks
  float fieldOfView = 60.0f;       ///< vertical, degrees
  float aspect = 16.0f / 9.0f;     ///< width / height
  float nearPlane = 0.3f;
  float distance = 50.0f;          ///< how far in front of the camera shadows are drawn
};

struct ShadowFit {
  glm::mat4 viewProj{1.0f};  ///< world to the map's clip space (x, y, z in -1..1)
  glm::vec3 center{0.0f};    ///< centre of the covered sphere (snapped)
  float radius = 0.0f;       ///< half the square's edge, in scene units
  float texel = 0.0f;        ///< one map texel in scene units
};

/// Scene units the map reaches up towards the light beyond the covered sphere, so something tall
/// (a tower, a flying bike) that stands outside the view still throws its shadow into it.
inline constexpr float kShadowCasterReach = 80.0f;

/// The fit for light travelling along `lightDir` (unit) into a map of `mapSize` texels a side.
ShadowFit fitShadow(const ShadowView& view, glm::vec3 lightDir, int mapSize);

}  // namespace dq
