#pragma once
// Holds the sticker tint a display model hands to its sticker images (AssignStickerColor copies
// it). Its authored value stands until a display model writes it.

#include <glm/vec4.hpp>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class GetStickerColor : public dq::Component {
 public:
  glm::vec4 stickerColor{1.0f};  ///< RGBA, 0 to 1

  static void reflect(dq::ClassBuilder<GetStickerColor>& c);
};

}  // namespace game
