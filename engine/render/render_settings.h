#pragma once
// Scene-wide look: ambient light, distance fog and the sky material. One per scene; the first
// active one is used.

#include <glm/vec4.hpp>
#include <memory>

#include "engine/reflect/class_info.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace dq {

class RenderSettings : public Component {
 public:
  static void reflect(ClassBuilder<RenderSettings>& c);

  glm::vec4 ambientLight{0.35f, 0.38f, 0.45f, 1.0f};  ///< added to every lit surface
  bool fog = false;
  glm::vec4 fogColor{0.5f, 0.6f, 0.7f, 1.0f};
  float fogStartDistance = 0.0f;  ///< scene units from the camera where fog begins
  float fogEndDistance = 300.0f;  ///< where it hides everything
  /// How far in front of the camera the sun's shadows are drawn (one shadow map covers it).
  float shadowDistance = 40.0f;
  /// The light pattern the waves overhead throw on what faces up: 0 none, 1 doubles the sunlight
  /// on its brightest threads.
  float causticStrength = 0.0f;
  float causticScale = 0.6f;       ///< pattern frequency per scene unit (larger: finer threads)
  float causticDistance = 45.0f;   ///< gone this far from the camera, before it would shimmer

  /// The sky material (Shading::Sky); nullptr: cameras that clear with the sky use their colour.
  const std::shared_ptr<Material>& skybox() const { return skybox_; }
  /// Swaps the sky at run time; the next frame draws the new one.
  void setSkybox(std::shared_ptr<Material> material) { skybox_ = std::move(material); }

  /// The settings of `world`: the first active one, or nullptr.
  static RenderSettings* active(const World& world);

  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<Material> skybox_;
};

}  // namespace dq
