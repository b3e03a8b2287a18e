#pragma once
// A display model's sticker image: takes the tint of the nearest GetStickerColor on itself or
// above once, when it first runs; later changes of the holder do not reach it.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class AssignStickerColor : public dq::Component {
 public:
  void start() override;
  static void reflect(dq::ClassBuilder<AssignStickerColor>& c);
};

}  // namespace game
