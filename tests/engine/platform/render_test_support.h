#pragma once
// What the windowed render tests share: placing meshes, reading colours off a screenshot and
// printing checks.

#include <algorithm>
#include <cstdio>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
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

}  // namespace dq::render_test
