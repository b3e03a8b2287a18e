#include "engine/ui/touch_pad.h"

#include "engine/input/controls.h"
#include "engine/scene/world.h"

namespace dq {

void TouchPad::onPointerDown(const PointerEvent& e) {
  if (pointer_ == kNone) pointer_ = e.pointerId;
}

void TouchPad::onDrag(const PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  // Screen pixels run down; the axes run up, as a stick's do.
  publish(e.delta.x * sensitivity, -e.delta.y * sensitivity);
}

void TouchPad::onPointerUp(const PointerEvent& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = kNone;
}

void TouchPad::onDisable() {
  pointer_ = kNone;
  lateUpdate();
}

void TouchPad::lateUpdate() {
  if (frameX_ == 0.0f && frameY_ == 0.0f) return;
  frameX_ = frameY_ = 0.0f;
  publish(0.0f, 0.0f);
}

void TouchPad::publish(float x, float y) {
  // Several drag events in one frame add up to that frame's movement.
  frameX_ += x;
  frameY_ += y;
  if (Controls* c = world().service<Controls>()) {
    const ControlSource source{Controls::ownerOf(*this), 0};
    c->setAxisSource(horizontalAxis, source, frameX_);
    c->setAxisSource(verticalAxis, source, frameY_);
  }
}

void TouchPad::reflect(ClassBuilder<TouchPad>& c) {
  c.name("TouchPad")
      .base<Component>()
      .field("horizontalAxis", &TouchPad::horizontalAxis)
      .field("verticalAxis", &TouchPad::verticalAxis)
      .field("sensitivity", &TouchPad::sensitivity);
}

}  // namespace dq
