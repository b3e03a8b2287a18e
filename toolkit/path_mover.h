#pragma once
// A moving platform: goes back and forth between where it starts and a point offset from there.

#include <glm/vec3.hpp>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {

/// Moves its object in the physics steps between its local position at its first run and that
/// position plus `offset` (parent's axes), easing in and out at both ends: a full trip there and
/// back takes `period` seconds of game time. A Rigidbody on the object is made kinematic, so the
/// platform pushes what it meets and carries what stands on it.
class PathMover : public Component {
 public:
  glm::vec3 offset{0.0f, 5.0f, 0.0f};  ///< metres from the start to the far end, parent's axes
  float period = 8.0f;                 ///< seconds for a trip there and back; <= 0: stands still
  float phase = 0.0f;                  ///< 0..1: where in the trip it begins (0.5: at the far end)

  /// 0 at the start, 1 at the far end, for the time moved so far.
  float progress() const;

  void start() override;
  void fixedUpdate() override;

  static void reflect(ClassBuilder<PathMover>& c);

 private:
  void place();
  glm::vec3 origin_{0.0f};
  double elapsed_ = 0.0;  // seconds of game time since the first run
};

}  // namespace dq::kit
