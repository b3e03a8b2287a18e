#include "engine/render/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace dq {

ShadowFit fitShadow(const ShadowView& view, glm::vec3 lightDir, int mapSize) {
  // The smallest sphere round the view between the near plane and `distance`, centred on the
  // view axis: corners at depth z lie k·z off the axis.
  const float tanY = std::tan(glm::radians(std::clamp(view.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float tanX = tanY * std::max(view.aspect, 1e-3f);
  const float k2 = tanX * tanX + tanY * tanY;
  const float n = std::max(view.nearPlane, 0.0f);
  const float f = std::max(view.distance, n + 1e-3f);
  const float d = std::min((f + n) * (1.0f + k2) * 0.5f, f);
  float radius = std::sqrt((f - d) * (f - d) + k2 * f * f);
  const int size = std::max(mapSize, 1);
  // Whole texels to the radius too, so the texel size itself is exact.
  const float texel = 2.0f * radius / float(size);
  radius = texel * float(size) * 0.5f;

  // Light space turns with the light only; the camera moves the centre in whole texels within it.
  glm::vec3 l = glm::length(lightDir) > 1e-6f ? glm::normalize(lightDir) : glm::vec3(0, -1, 0);
  const glm::vec3 up = std::abs(l.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), l, up);
  const glm::vec3 center = view.eye + glm::normalize(view.forward) * d;
  glm::vec3 c = glm::vec3(lightView * glm::vec4(center, 1.0f));
  c.x = std::floor(c.x / texel + 0.5f) * texel;
  c.y = std::floor(c.y / texel + 0.5f) * texel;
  const glm::mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                         c.z - radius - kShadowCasterReach, c.z + radius);
  ShadowFit fit;
  fit.viewProj = proj * lightView;
  fit.center = glm::vec3(glm::inverse(lightView) * glm::vec4(c, 1.0f));
  fit.radius = radius;
  fit.texel = texel;
  return fit;
}

}  // namespace dq
