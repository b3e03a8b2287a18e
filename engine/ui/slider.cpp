/*
 * Keeps a value within a range, moves the fill and handle anchors to match, and reports changes.
 * Pointer presses and drags become a 0..1 fraction, then a value, and end in set(), as do the
 * public setters. Until awake() runs, set() only stores, so loaded settings may arrive in any
 * order; awake() then settles the value and places the visuals without notifying.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_system.h"

namespace dq {

namespace {

// The binding's call, with the slider's value as the argument when it has none and the method
// takes a number.
bool invokeWithValue(const CallBinding& b, float value, World& world, std::string& error) {
  // An argument fixed in the binding takes precedence over the slider's value.
  if (!b.arg.isNone()) return b.invoke(world, error);
  GameObject* object = dynamic_cast<GameObject*>(b.target.get());
  if (auto* c = dynamic_cast<Component*>(b.target.get())) object = &c->gameObject();
  if (object) {
    for (auto& c : object->components()) {
      if (!b.component.empty()) {
        bool named = false;
        // Walks up the base classes, so a binding that names a base also matches components
        // derived from it.
        for (const ClassInfo* k = &c->classInfo(); k; k = k->base()) named = named || k->name() == b.component;
        if (!named) continue;
      }
      const MethodInfo* m = c->classInfo().method(b.method);
      if (!m) continue;
      // The value goes into a copy, leaving the stored binding without an argument for the next
      // change. An int method gets the nearest whole number, so 2.6 arrives as 3.
      CallBinding withValue = b;
      if (m->arg == ArgKind::Float) withValue.arg = value;
      else if (m->arg == ArgKind::Int) withValue.arg = int(std::lround(value));
      return withValue.invoke(world, error);
    }
  }
  return b.invoke(world, error);
}

// The layout axis a direction runs along (0 x, 1 y) and whether it runs against that axis.
struct SliderAxis {
  int axis;
  bool reversed;
};
SliderAxis axisOf(SliderDirection d) {
  const bool vertical = d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
  const bool reversed = d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
  return {vertical ? 1 : 0, reversed};
}

}  // namespace

float Slider::settle(float v) const {
  // The limits may be given in reverse order, but std::clamp needs the lower one first. NaN and
  // infinities fall back to the lower limit.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
  if (!awoken_) {  // loading: settings come in any order, so nothing is clamped or called yet
    value_ = v;
    return;
  }
  v = settle(v);
  // Stopping on an equal value also ends the loop when a listener sets the slider to the value it
  // was just given.
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (!notify) return;
  // A call may destroy this slider or edit its list, so the bindings, path and world are taken
  // beforehand and the Ref is tested before members are used again.
  Ref<Slider> self(this);
  const std::vector<CallBinding> calls = onValueChanged;
  const std::string path = gameObject().path();
  World& w = world();
  for (const CallBinding& b : calls) {
    std::string error;
    if (!invokeWithValue(b, v, w, error)) Log::warning("Slider '" + path + "': " + error);
  }
  if (!self) return;
  // Copied so that a listener can add or remove listeners while these run; one removed meanwhile
  // is still called this time.
  std::vector<std::function<void(float)>> fns;
  for (auto& [id, fn] : listeners_) fns.push_back(fn);
  for (auto& fn : fns) fn(v);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setMinValue(float v) {
  min_ = v;
  if (awoken_) set(value_, true);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  if (awoken_) set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
  whole_ = on;
  if (awoken_) set(value_, true);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. Reversed limits work: from 10 to 0, the value 7.5 gives
  // -2.5 / -10 = 0.25.
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

int Slider::addListener(std::function<void(float)> listener) {
  const int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void Slider::removeListener(int id) { listeners_.erase(id); }

void Slider::awake() {
  awoken_ = true;
  value_ = settle(value_);
  updateVisuals();
}

// Anchors are fractions of the parent's size. At t = 0.3 a LeftToRight fill spans 0 to 0.3 and the
// handle sits at 0.3; RightToLeft gives 0.7 to 1 and 0.7. The other axis stays fully stretched.
void Slider::updateVisuals() {
  const float t = normalizedValue();
  const auto [axis, reversed] = axisOf(direction);
  if (UiRect* fill = fillRect.get()) {
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    if (reversed) fill->anchorMin[axis] = 1.0f - t;
    else fill->anchorMax[axis] = t;
  }
  if (UiRect* handle = handleRect.get()) {
    handle->anchorMin = {0, 0};
    handle->anchorMax = {1, 1};
    handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - t : t;
  }
}

void Slider::setFromPointer(const PointerEvent& e) {
  if (!isInteractable() || !e.system) return;
  // The handle moves inside its parent; without a handle the fill's parent, else the slider.
  GameObject* area = &gameObject();
  if (UiRect* h = handleRect.get(); h && h->gameObject().parent()) area = h->gameObject().parent();
  else if (UiRect* f = fillRect.get(); f && f->gameObject().parent()) area = f->gameObject().parent();
  UiFrame frame;
  if (!frameOf(*area, e.system->world().screenSize(), frame) || frame.degenerate()) return;
  // Measured in the area's own space, so its placement on screen is already accounted for.
  const glm::vec2 p = frame.toLocalPoint(e.position);
  const auto [axis, reversed] = axisOf(direction);
  const float span = frame.rectMax[axis] - frame.rectMin[axis];
  if (span <= 0) return;
  // Example: on an area from 0 to 200, a pointer at 50 gives 0.25, or 0.75 when reversed; with
  // limits 0 and 10 that sets 2.5 or 7.5. Beyond either end it stays at 0 or 1.
  float t = std::clamp((p[axis] - frame.rectMin[axis]) / span, 0.0f, 1.0f);
  setNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::onPointerDown(const PointerEvent& e) {
  // The base call records the press for the tint; the value then jumps to the pointer without
  // waiting for a drag.
  Selectable::onPointerDown(e);
  setFromPointer(e);
}

void Slider::onDrag(const PointerEvent& e) { setFromPointer(e); }

void Slider::reflect(ClassBuilder<Slider>& c) {
  c.name("Slider")
      .base<Selectable>()
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("direction", &Slider::direction)
      .property("minValue", &Slider::minValue, &Slider::setMinValue)
      .property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
      .property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers)
      .property("value", &Slider::value, &Slider::setValue)
      .field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace dq
