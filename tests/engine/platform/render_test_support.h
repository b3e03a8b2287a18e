#pragma once
// What the windowed render tests share: placing meshes, reading colours off a screenshot and
// printing checks.

#include <algorithm>
#include <cstdio>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/geometry/mesh.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/image_io.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/scene/world.h"

namespace dq::render_test {

inline int gFailures = 0;

inline void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++gFailures;
}

inline glm::vec3 pixel(const Image& img, int x, int y) {
  x = std::clamp(x, 0, img.width - 1);
  y = std::clamp(y, 0, img.height - 1);
  const uint8_t* p = &img.rgba[size_t(y * img.width + x) * 4];
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// Mean colour of a (2r+1)² block, so one stray particle or edge pixel does not decide.
inline glm::vec3 around(const Image& img, glm::vec2 at, int r = 3) {
  glm::vec3 sum(0.0f);
  int n = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx, ++n) sum += pixel(img, int(at.x) + dx, int(at.y) + dy);
  return sum / float(n);
}

inline std::string str(glm::vec3 c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f %.2f %.2f)", c.r, c.g, c.b);
  return buf;
}

inline std::shared_ptr<Material> lit(const char* name, glm::vec4 color) {
  auto m = std::make_shared<Material>(name);
  m->setColor(color);
  return m;
}

inline GameObject& addMesh(World& w, const char* name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> mat, glm::vec3 pos, glm::vec3 euler = {0, 0, 0},
                    glm::vec3 scale = {1, 1, 1}) {
  GameObject& o = w.createGameObject(name);
  o.transform().setPosition(pos);
  o.transform().setEulerAngles(euler);
  o.transform().setLocalScale(scale);
  auto* r = o.addComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->setSharedMaterial(std::move(mat));
  return o;
}

/// The exit code of a render test that could not get an OpenGL context at all (ctest skips it).
inline constexpr int kSkip = 77;

/// Opens the test's window (no vsync). nullptr when it cannot: `exitCode` is then what main
/// returns (a failing renderer fails; no display or driver at all skips), and the reason is printed.
inline std::unique_ptr<SdlPlatform> openWindow(const char* title, int width, int height, int& exitCode) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  options.title = title;
  std::string error;
  PlatformFailure failure = PlatformFailure::None;
  auto platform = SdlPlatform::create(options, error, &failure);
  if (!platform) {
    const bool broken = failure == PlatformFailure::Renderer;
    std::printf("%s: %s\n", broken ? "FAIL" : "SKIP", error.c_str());
    exitCode = broken ? 1 : kSkip;
  }
  return platform;
}

struct Stage {
  Light* sun = nullptr;
  Camera* camera = nullptr;
};

/// The shadow tests' stage: a dim ambient, a white sun straight overhead and a camera 9 m up and
/// 9 m back looking at the origin over a black background.
inline Stage overheadSunStage(World& world) {
  world.createGameObject("Environment").addComponent<RenderSettings>()->ambientLight = {
      0.25f, 0.25f, 0.25f, 1};
  GameObject& sunObj = world.createGameObject("Sun");
  sunObj.transform().setEulerAngles({90, 0, 0});  // shining straight down
  Light* sun = sunObj.addComponent<Light>();
  sun->color = {1, 1, 1, 1};
  GameObject& camObj = world.createGameObject("Main Camera");
  camObj.setTag("MainCamera");
  camObj.transform().setPosition({0, 9, -9});
  camObj.transform().lookAt({0, 0, 0});
  auto* cam = camObj.addComponent<Camera>();
  cam->clear = CameraClear::Color;
  cam->backgroundColor = {0, 0, 0, 1};
  return {sun, cam};
}

}  // namespace dq::render_test
