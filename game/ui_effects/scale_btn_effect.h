#pragma once
// Makes an interface element pulse toward `targetScale` and back, without end, from its first run.
// Stopping it is the caller's business: stop the element's tweens, disable this, reset the scale.

#include <glm/vec3.hpp>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class ScaleBtnEffect : public dq::Component {
 public:
  glm::vec3 targetScale{0.0f};  ///< the local scale the element swings toward

  void start() override;
  static void reflect(dq::ClassBuilder<ScaleBtnEffect>& c);
};

}  // namespace game
