/*
 * Turns a camera component's lens settings and transform into matrices, a pixel viewport and
 * conversions between world and screen points. Both point conversions go through pixelRect and
 * limit the field of view alike, so a ray cast through a projected point leads back to it.
 * Enabling puts the camera into the scene's list and disabling takes it out; main searches that
 * list.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/log.h"
#include "engine/render/render_scene.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {

void Camera::reflect(ClassBuilder<Camera>& c) {
  c.name("Camera")
      .base<Component>()
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .property("clearFlags", &Camera::clearFlags, &Camera::setClearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("rect", &Camera::rect);
}

std::string Camera::clearFlags() const {
  switch (clear) {
    case CameraClear::Sky:
      return "sky";
    case CameraClear::Color:
      return "color";
    case CameraClear::Depth:
      return "depth";
    case CameraClear::Nothing:
      return "nothing";
  }
  return "sky";
}

void Camera::setClearFlags(const std::string& flags) {
  if (flags == "sky" || flags == "skybox")
    clear = CameraClear::Sky;
  else if (flags == "color" || flags == "solid")
    clear = CameraClear::Color;
  else if (flags == "depth")
    clear = CameraClear::Depth;
  else if (flags == "nothing" || flags == "none")
    clear = CameraClear::Nothing;
  else {
    // Unknown text still leaves a defined mode, whatever was set before; the object's path in the
    // warning shows which content to correct.
    clear = CameraClear::Sky;
    Log::warning("Camera on '" + gameObject().path() + "': unknown clearFlags '" + flags +
                 "', using sky");
  }
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 eye = t.position();
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  const float nearZ = std::max(nearClipPlane, 1e-4f);
  // Far stays at least 0.1% beyond near, since equal planes would make the projection divide by
  // zero.
  const float farZ = std::max(farClipPlane, nearZ * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)),
                               std::max(aspect, 1e-4f), nearZ, farZ);
}

glm::ivec4 Camera::pixelRect(glm::ivec2 screen) const {
  const glm::vec4 r = glm::clamp(rect, 0.0f, 1.0f);
  const int x = int(r.x * float(screen.x) + 0.5f), y = int(r.y * float(screen.y) + 0.5f);
  // Position and size round separately, so their sum can pass the edge: half of 1921 pixels
  // starting at x 0.5 gives x 961 and width 961, which is cut to 960.
  const int w = std::min(int(r.z * float(screen.x) + 0.5f), screen.x - x);
  const int h = std::min(int(r.w * float(screen.y) + 0.5f), screen.y - y);
  return {x, y, std::max(w, 0), std::max(h, 0)};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, glm::ivec2 screen) const {
  const glm::ivec4 px = pixelRect(screen);
  const float aspect = px.w > 0 ? float(px.z) / float(px.w) : 1.0f;
  const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix(aspect) * view;
  // For points in the camera's own plane w is near zero; the floor keeps the division finite.
  // Points behind still yield a pixel, so callers must check the sign of z.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  const float x = float(px.x) + (ndc.x * 0.5f + 0.5f) * float(px.z);
  const float yUp = float(px.y) + (ndc.y * 0.5f + 0.5f) * float(px.w);
  return {x, float(screen.y) - yUp, view.z};
}

Ray Camera::screenPointToRay(glm::vec2 pixel, glm::ivec2 screen) const {
  const glm::ivec4 px = pixelRect(screen);
  const float aspect = px.w > 0 ? float(px.z) / float(px.w) : 1.0f;
  // Undoes the viewport mapping: on a full 1920-pixel width, pixel 1440 gives 0.5. An empty
  // viewport uses its middle instead of dividing by zero.
  const float ndcX = px.z > 0 ? (pixel.x - float(px.x)) / float(px.z) * 2.0f - 1.0f : 0.0f;
  const float yUp = float(screen.y) - pixel.y;
  const float ndcY = px.w > 0 ? (yUp - float(px.y)) / float(px.w) * 2.0f - 1.0f : 0.0f;
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  // The point at view depth 1 that projects to this pixel, so no matrix inverse is needed.
  const glm::vec3 local(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f);
  const Transform& t = transform();
  return {t.position(), glm::normalize(t.rotation() * local)};
}

// Without a tagged camera the earliest in the list wins; an empty list returns null, which callers
// must handle.
Camera* Camera::main(const World& world) {
  Camera* first = nullptr;
  for (Camera* c : RenderScene::of(world).cameras) {
    if (c->gameObject().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::onEnable() {
  static uint64_t counter = 0;
  // Enabling again takes a fresh number, so a camera switched off and on moves behind its equals
  // in depth.
  enableOrder_ = ++counter;
  RenderScene::add(RenderScene::of(world()).cameras, this);
}

void Camera::onDisable() {
  RenderScene::remove(RenderScene::of(world()).cameras, this);
}

}  // namespace dq
