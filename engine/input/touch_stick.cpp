/*
 * Turns one finger's drag on a UI element into two named axis values from -1 to 1. A press fixes
 * the centre, track measures the finger's offset from it, and publish sends the result to Controls
 * and moves the handle. pointer_ names the finger in charge and is kNone while the stick is free.
 */
#include "engine/input/touch_stick.h"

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
  if (!e.system->frameOf(gameObject(), f) || f.degenerate()) return;
  pointer_ = e.pointerId;
  // A floating stick starts at zero wherever the finger lands; a fixed one steers at once if
  // pressed off its middle.
  centre_ = floating ? f.toLocalPoint(e.position) : (f.rectMin + f.rectMax) * 0.5f;
  if (UiRect* h = handle.get()) handleRest_ = h->anchoredPosition();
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

// Without this, a stick disabled under a finger would leave its last value on the axes.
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
  // The cap at 0.99 keeps the divisor 1 - dz above zero.
  const float dz = std::clamp(deadZone, 0.0f, 0.99f);
  // Rescales so the output grows from 0 at the dead zone's edge to 1 at the radius: with dz 0.2, a
  // length of 0.6 becomes 0.4 / 0.8 = 0.5.
  if (length <= dz) v = {0.0f, 0.0f};
  else v *= (std::min(length, 1.0f) - dz) / (1.0f - dz) / std::min(length, 1.0f);
  publish(v);
}

void TouchStick::publish(glm::vec2 v) {
  value_ = v;
  if (Controls* c = Controls::current()) {
    const ControlSource source{Controls::ownerOf(*this), 0};
    c->setAxisSource(horizontalAxis, source, v.x);
    c->setAxisSource(verticalAxis, source, v.y);
  }
  if (UiRect* h = handle.get()) h->setAnchoredPosition(handleRest_ + v * radius);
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
