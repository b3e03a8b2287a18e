#pragma once
// A showcase camera that circles its target without input: it slides sideways in its own frame
// and turns to face the target every frame, a slow outward spiral. For its first 4.2 s of game
// time it also backs away at 1.05 units per second, an opening dolly-out.

#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Transform;
}

namespace game {

class CameraRotateEffect : public dq::Component {
 public:
  float speed = 0.0f;  ///< sideways units per second to its right; negative: the other way
  dq::Ref<dq::GameObject> target;  ///< what it keeps facing; none: it only moves
  bool stop = false;               ///< the dolly-out has ended

  void start() override;
  void update() override;
  static void reflect(dq::ClassBuilder<CameraRotateEffect>& c);

  /// One showcase step: move by `ownMove` in the camera's own axes, then face `target` (if any).
  static void circleStep(dq::Transform& camera, glm::vec3 ownMove, const dq::GameObject* target);

 private:
  void StopIt();  // 4.2 s after the first run: the dolly ends
};

}  // namespace game
