#include "game/controls/camera_rotate_effect.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

namespace {
constexpr float kDollySeconds = 4.2f;  // game time of the opening pull-back
constexpr float kDollySpeed = 1.05f;   // units per second backward
}  // namespace

// Runs once per component: enabling it again later does not restart the dolly.
void CameraRotateEffect::start() {
  stop = false;
  invoke("StopIt", kDollySeconds);
}

void CameraRotateEffect::StopIt() {
  stop = true;
}

void CameraRotateEffect::update() {
  const float dt = time().deltaTime;
  glm::vec3 move(speed * dt, 0.0f, 0.0f);
  if (!stop) move.z -= kDollySpeed * dt;
  circleStep(transform(), move, target.get());
}

void CameraRotateEffect::circleStep(dq::Transform& camera, glm::vec3 ownMove,
                                    const dq::GameObject* target) {
  // The move is a tangent, not an arc, so the circle widens a little each step.
  camera.translate(ownMove, true);
  if (target) camera.lookAt(target->transform().position());
}

void CameraRotateEffect::reflect(dq::ClassBuilder<CameraRotateEffect>& c) {
  c.name("CameraRotateEffect")
      .base<dq::Component>()
      .field("speed", &CameraRotateEffect::speed)
      .field("target", &CameraRotateEffect::target)
      .field("stop", &CameraRotateEffect::stop)
      .method("StopIt", &CameraRotateEffect::StopIt);
}

}  // namespace game
