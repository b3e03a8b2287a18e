#pragma once
// A spinning decoration: turns by `vector` degrees about its own axes every frame, so the spin
// follows the frame rate.

#include <glm/vec3.hpp>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class roatating : public dq::Component {
 public:
  glm::vec3 vector{0.0f};  ///< degrees per frame about the object's own x, y, z axes

  void update() override;
  static void reflect(dq::ClassBuilder<roatating>& c);
};

}  // namespace game
