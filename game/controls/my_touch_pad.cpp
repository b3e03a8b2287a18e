/*
 * Applies each drag as one orbit step. The drag adds to two stored angles, these give a wanted
 * rotation, and a smoothed rotation moves part of the way to it. The object then turns to its
 * target, and the smoothed rotation supplies only the pitch.
 */
#include "game/controls/my_touch_pad.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

namespace {

// Normalised linear interpolation along the shorter way, t clamped to 0..1.
glm::quat nlerp(glm::quat from, glm::quat to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // A quaternion and its negative are the same rotation; flipping one when the dot product is
  // negative avoids the long way round.
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

void MyTouchPad::OnDrag(const dq::PointerEvent& e) {
  // Screen pixels run y down; the pad counts upward movement as positive, and upward lowers it.
  const float up = -e.delta.y;
  // A drag of 10 pixels at orbitXSpeed 5 adds 10 * 5 * 0.02 = 1 degree.
  orbitX += e.delta.x * orbitXSpeed * 0.02f;
  orbitY += up * orbitYSpeed * -0.02f;
  orbitY = std::clamp(orbitY, minOrbitY, maxOrbitY);

  wantedRotation = transform().rotation() *
                   glm::angleAxis(glm::radians(orbitX), glm::vec3(0, 1, 0)) *
                   glm::angleAxis(glm::radians(orbitY), glm::vec3(1, 0, 0));
  // A frame of 0.02 s covers 0.06 of the way; from a third of a second on, the clamp in nlerp
  // makes it land on the wanted rotation.
  currentRotation = nlerp(currentRotation, wantedRotation, time().deltaTime * 3.0f);
  if (dq::GameObject* t = target.get()) transform().lookAt(t->transform().position());
  const glm::vec3 facing = transform().eulerAngles();
  // This has to follow lookAt, which sets all three angles: its yaw and roll are kept and its
  // pitch is replaced.
  transform().setEulerAngles({dq::Transform::toEuler(currentRotation).x, facing.y, facing.z});
}

void MyTouchPad::reflect(dq::ClassBuilder<MyTouchPad>& c) {
  c.name("MyTouchPad")
      .base<dq::Component>()
      .field("target", &MyTouchPad::target)
      .field("orbitXSpeed", &MyTouchPad::orbitXSpeed)
      .field("orbitYSpeed", &MyTouchPad::orbitYSpeed)
      .field("minOrbitY", &MyTouchPad::minOrbitY)
      .field("maxOrbitY", &MyTouchPad::maxOrbitY)
      .field("orbitY", &MyTouchPad::orbitY)
      .field("orbitX", &MyTouchPad::orbitX);
}

}  // namespace game
