#pragma once
// Shifts a riding bike's centre of mass forward while it is nearly stopped, so it does not tip
// back, and back to the middle once it moves.

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {
class BikeController;
}

namespace game {

class ChangeShiftCenter : public dq::Component {
 public:
  dq::Ref<dq::kit::BikeController> bikeScript;  ///< found on this object at the first run
  glm::vec3 defaultCenter{0.0f};                ///< shift while moving, (0, 0, 0)
  glm::vec3 changeCenter{1.0f, 0.0f, 0.0f};     ///< shift below 1 m/s, (1, 0, 0)

  void start() override;
  void update() override;

  static void reflect(dq::ClassBuilder<ChangeShiftCenter>& c);
};

}  // namespace game
