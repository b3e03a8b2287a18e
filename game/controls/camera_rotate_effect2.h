#pragma once
// The showcase camera that only circles: CameraRotateEffect without the opening dolly-out.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class CameraRotateEffect2 : public dq::Component {
 public:
  float speed = 0.0f;  ///< sideways units per second to its right; negative: the other way
  dq::Ref<dq::GameObject> target;  ///< what it keeps facing; none: it only moves
  bool stop = false;               ///< cleared when it first runs; unused otherwise

  void start() override { stop = false; }
  void update() override;
  static void reflect(dq::ClassBuilder<CameraRotateEffect2>& c);
};

}  // namespace game
