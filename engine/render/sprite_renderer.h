#pragma once
// Draws a sprite as a quad in the object's XY plane, facing -Z, unlit and alpha-blended.

#include <glm/vec4.hpp>
#include <memory>

#include "engine/reflect/class_info.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace dq {

class SpriteRenderer : public Component {
 public:
  static void reflect(ClassBuilder<SpriteRenderer>& c);

  std::shared_ptr<Sprite> sprite;  ///< shared; nothing is drawn while it is empty
  glm::vec4 color{1.0f};           ///< multiplies the sprite's pixels
  float pixelsPerUnit = 100.0f;    ///< sprite pixels per scene unit (sets the quad's size)

  /// Size of the quad in scene units before the transform's scale.
  glm::vec2 size() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace dq
