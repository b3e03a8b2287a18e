#pragma once
// A view into the scene. Every active camera draws, lowest depth first, into its viewport rect.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

/// What a camera clears before it draws.
enum class CameraClear { Sky, Color, Depth, Nothing };

/// A ray in world space; `direction` is unit length.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, 1};
};

class Camera : public Component {
 public:
  static void reflect(ClassBuilder<Camera>& c);

  float fieldOfView = 60.0f;     ///< vertical, degrees
  float nearClipPlane = 0.3f;    ///< scene units
  float farClipPlane = 1000.0f;  ///< scene units
  float depth = 0.0f;            ///< draw order: lower first, so higher ones draw on top
  CameraClear clear = CameraClear::Sky;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  ///< clear colour (also the sky's stand-in)
  glm::vec4 rect{0, 0, 1, 1};  ///< viewport (x, y, width, height) in 0..1, origin bottom left

  /// Clear mode as written in content: "sky", "color", "depth", "nothing".
  std::string clearFlags() const;
  void setClearFlags(const std::string& flags);

  /// World to view (left-handed: the camera looks along +Z of its view space).
  glm::mat4 viewMatrix() const;
  /// Perspective projection for a viewport of this aspect (width / height), OpenGL depth range.
  glm::mat4 projectionMatrix(float aspect) const;
  /// Pixel rectangle (x, y from the bottom left, width, height) on a screen of `screen` pixels.
  glm::ivec4 pixelRect(glm::ivec2 screen) const;
  /// Screen pixel (origin top left, y down, like the interface) of a world point; z is the
  /// distance in front of the camera (negative: behind it).
  glm::vec3 worldToScreenPoint(glm::vec3 world, glm::ivec2 screen) const;
  /// The ray from the camera through a screen pixel (origin top left, y down).
  Ray screenPointToRay(glm::vec2 pixel, glm::ivec2 screen) const;

  /// The camera tagged "MainCamera" that is active and enabled, else the first active camera.
  static Camera* main(const World& world);
  /// Order in which cameras were enabled; breaks ties of depth.
  uint64_t enableOrder() const { return enableOrder_; }

  void onEnable() override;
  void onDisable() override;

 private:
  uint64_t enableOrder_ = 0;
};

}  // namespace dq
