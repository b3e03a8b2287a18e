/*
 * Circles the camera by handing a purely sideways move to CameraRotateEffect::circleStep each
 * frame, so both showcase cameras step and turn by the same rule.
 */
#include "game/controls/camera_rotate_effect2.h"

#include "engine/scene/game_object.h"
#include "game/controls/camera_rotate_effect.h"

namespace game {

void CameraRotateEffect2::update() {
  // At speed 2 and a frame of 0.02 s, the move is 0.04 units.
  CameraRotateEffect::circleStep(transform(), {speed * time().deltaTime, 0.0f, 0.0f}, target.get());
}

void CameraRotateEffect2::reflect(dq::ClassBuilder<CameraRotateEffect2>& c) {
  c.name("CameraRotateEffect2")
      .base<dq::Component>()
      .field("speed", &CameraRotateEffect2::speed)
      .field("target", &CameraRotateEffect2::target)
      .field("stop", &CameraRotateEffect2::stop);
}

}  // namespace game
