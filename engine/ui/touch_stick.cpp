/*
 * Converts one finger's position into a deflection of length at most 1 and feeds it to two
 * Controls axes. A press claims the stick and fixes the centre, drags go through track() to
 * publish(), and lifting or disabling publishes zero. pointer_ decides who moves the knob:
 * publish() while a finger holds the stick, update() from the axes' values otherwise.
 */
#include "engine/ui/touch_stick.h"

#include <algorithm>
#include <cmath>

#include "engine/input/controls.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_system.h"

namespace dq {

void TouchStick::onPointerDown(const PointerEvent& e) {
  if (pointer_ != kNone || !e.system) return;  // one finger steers a stick
  UiFrame f;
  // Failing here leaves the stick unclaimed, so the drags and the lift of this pointer are ignored
  // too.
  if (!e.system->frameOf(gameObject(), f) || f.degenerate()) return;
  pointer_ = e.pointerId;
  // A floating centre equals the press position, so the press itself reads zero deflection.
  centre_ = floating ? f.toLocalPoint(e.position) : (f.rectMin + f.rectMax) * 0.5f;
  track(e);
}

void TouchStick::onDrag(const PointerEvent& e) {
  if (e.pointerId == pointer_) track(e);
}

void TouchStick::onPointerUp(const PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = kNone;
  publish({0.0f, 0.0f});
}

void TouchStick::onDisable() {
  if (pointer_ == kNone) return;
  pointer_ = kNone;
  publish({0.0f, 0.0f});
}

void TouchStick::track(const PointerEvent& e) {
  UiFrame f;
  if (!e.system || !e.system->frameOf(gameObject(), f) || f.degenerate() || radius <= 0) return;
  glm::vec2 v = (f.toLocalPoint(e.position) - centre_) / radius;
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length > 1.0f) v /= length;
  // The upper limit keeps 1 - dz above zero for the division below.
  const float dz = std::clamp(deadZone, 0.0f, 0.99f);
  // Rescales so the output starts at 0 at the dead zone's edge and reaches 1 at the rim: with
  // radius 100 and dead zone 0.1, a finger 55 units out gives (0.55 - 0.1) / 0.9 = 0.5. Length 0
  // takes the first branch, which avoids dividing by it.
  if (length <= dz) v = {0.0f, 0.0f};
  else v *= (std::min(length, 1.0f) - dz) / (1.0f - dz) / std::min(length, 1.0f);
  publish(v);
}

void TouchStick::publish(glm::vec2 v) {
  value_ = v;
  if (Controls* c = world().service<Controls>()) {
    const ControlSource source{Controls::ownerOf(*this), 0};
    c->setAxisSource(horizontalAxis, source, v.x);
    c->setAxisSource(verticalAxis, source, v.y);
  }
  showKnob(v);
}

void TouchStick::showKnob(glm::vec2 v) {
  UiRect* h = handle.get();
  if (!h) return;
  // Taking the rest position again on later calls would add the current deflection to it, and the
  // knob would drift.
  if (restOf_.get() != h) {  // the first time this knob is moved it is at rest
    handleRest_ = h->anchoredPosition();
    restOf_ = h;
  }
  const glm::vec2 at = handleRest_ + v * radius;
  if (h->anchoredPosition() != at) h->setAnchoredPosition(at);
}

void TouchStick::update() {
  if (pointer_ != kNone || !handle) return;
  const Controls* c = world().service<Controls>();
  if (!c) return;
  auto read = [c](const std::string& axis) {
    const float v = axis.empty() ? 0.0f : c->axis(axis);
    // A value that is not finite would otherwise pass through the clamp or the length into the
    // knob's position.
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  };
  glm::vec2 v{read(horizontalAxis), read(verticalAxis)};
  // Two keys held at once read (1, 1): the knob stays on the rim like a finger's.
  if (const float length = std::sqrt(v.x * v.x + v.y * v.y); length > 1.0f) v /= length;
  showKnob(v);
}

void TouchStick::reflect(ClassBuilder<TouchStick>& c) {
  c.name("TouchStick")
      .base<Component>()
      .field("horizontalAxis", &TouchStick::horizontalAxis)
      .field("verticalAxis", &TouchStick::verticalAxis)
      .field("radius", &TouchStick::radius)
      .field("deadZone", &TouchStick::deadZone)
      .field("floating", &TouchStick::floating)
      .field("handle", &TouchStick::handle);
}

}  // namespace dq
