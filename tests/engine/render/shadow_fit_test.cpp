// Where the shadow map lies: it holds the view, keeps its size while the camera turns, and moves
// in whole texels while it drives, so shadow edges do not crawl. No GL needed.
#include "engine/render/shadow_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace dq {
namespace {

const glm::vec3 kSun = glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));

ShadowView viewFrom(glm::vec3 eye, glm::vec3 forward) {
  ShadowView v;
  v.eye = eye;
  v.forward = glm::normalize(forward);
  v.distance = 40.0f;
  return v;
}

glm::vec3 clip(const ShadowFit& f, glm::vec3 world) {
  const glm::vec4 c = f.viewProj * glm::vec4(world, 1.0f);
  return glm::vec3(c) / c.w;
}

TEST(ShadowFitTest, HoldsEveryCornerOfTheViewUpToTheShadowDistance) {
  const ShadowView v = viewFrom({5, 3, -7}, {0.2f, -0.3f, 1.0f});
  const ShadowFit f = fitShadow(v, kSun, 2048);
  const glm::mat4 view = glm::lookAtLH(v.eye, v.eye + v.forward, glm::vec3(0, 1, 0));
  const glm::mat4 toWorld = glm::inverse(glm::perspectiveLH_NO(glm::radians(v.fieldOfView),
                                                               v.aspect, v.nearPlane, v.distance) *
                                         view);
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) {
        glm::vec4 w = toWorld * glm::vec4(x, y, z, 1.0f);
        const glm::vec3 c = clip(f, glm::vec3(w) / w.w);
        EXPECT_LE(std::abs(c.x), 1.0f) << x << " " << y << " " << z;
        EXPECT_LE(std::abs(c.y), 1.0f) << x << " " << y << " " << z;
        EXPECT_LE(std::abs(c.z), 1.0f) << x << " " << y << " " << z;
      }
  // Something tall towards the sun from the view still lands in the map's depth range.
  const glm::vec3 above = f.center - kSun * (f.radius + 0.9f * kShadowCasterReach);
  EXPECT_LE(std::abs(clip(f, above).z), 1.0f);
  EXPECT_NEAR(f.texel * 2048.0f, 2.0f * f.radius, 1e-3f);
}

TEST(ShadowFitTest, TurningTheCameraKeepsTheMapsSize) {
  const float radius = fitShadow(viewFrom({0, 2, 0}, {0, 0, 1}), kSun, 2048).radius;
  for (float yaw = 0.0f; yaw < 360.0f; yaw += 37.0f)
    for (float pitch : {-60.0f, -10.0f, 0.0f, 30.0f}) {
      const glm::vec3 fwd(std::cos(glm::radians(pitch)) * std::sin(glm::radians(yaw)),
                          std::sin(glm::radians(pitch)),
                          std::cos(glm::radians(pitch)) * std::cos(glm::radians(yaw)));
      EXPECT_FLOAT_EQ(fitShadow(viewFrom({0, 2, 0}, fwd), kSun, 2048).radius, radius)
          << yaw << " " << pitch;
    }
}

TEST(ShadowFitTest, DrivingMovesTheMapInWholeTexels) {
  // A point on the floor keeps where it falls inside its texel while the camera creeps along.
  const glm::vec3 rock(3.3f, 0.0f, 12.7f);
  const int size = 2048;
  auto texelPhase = [&](glm::vec3 eye) {
    const glm::vec3 c = clip(fitShadow(viewFrom(eye, {0.1f, -0.2f, 1.0f}), kSun, size), rock);
    const glm::vec2 texels = (glm::vec2(c) * 0.5f + 0.5f) * float(size);
    return texels - glm::floor(texels);
  };
  const glm::vec2 phase = texelPhase({0, 2, 0});
  for (int step = 1; step < 40; ++step) {
    const glm::vec2 p = texelPhase({0.013f * float(step), 2.0f, 0.021f * float(step)});
    // Wrapping round 0/1 is the same phase.
    for (int i = 0; i < 2; ++i) {
      const float d = std::abs(p[i] - phase[i]);
      EXPECT_LT(std::min(d, 1.0f - d), 0.02f) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace dq
