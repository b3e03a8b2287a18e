#pragma once
// A scrolling texture: the main texture's offset follows the game clock.

#include <memory>

#include "engine/reflect/class_info.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace game {

class TexRepeat : public dq::Component {
 public:
  float speed = 0.0f;                  ///< texture widths per second
  std::shared_ptr<dq::Material> mat;   ///< this object's own material instance, taken at first run

  void start() override;
  void update() override;
  static void reflect(dq::ClassBuilder<TexRepeat>& c);
};

}  // namespace game
