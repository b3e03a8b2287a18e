#pragma once
// A directional light shining along its object's forward (+Z) axis. The first active one lights
// the scene.

#include <glm/vec4.hpp>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

class Light : public Component {
 public:
  static void reflect(ClassBuilder<Light>& c);

  glm::vec4 color{1.0f, 0.96f, 0.84f, 1.0f};  ///< 0..1
  float intensity = 1.0f;                     ///< multiplies colour; 0 switches it off

  /// The light that lights `world`: the first one enabled, or nullptr.
  static Light* active(const World& world);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace dq
