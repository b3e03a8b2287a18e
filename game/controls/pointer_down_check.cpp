/*
 * Tracks whether an element is pressed, shows it through the element's scale and recentres the
 * slider found in awake() on release. Presses come in as pointer events or through OnPress, which
 * touches nothing but the flag.
 */
#include "game/controls/pointer_down_check.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace game {

void PointerDownCheck::awake() {
  slider = gameObject().getComponent<dq::Slider>();
}

void PointerDownCheck::onPointerDown(const dq::PointerEvent&) {
  pressing = true;
  // The scale is set outright, not multiplied, so a second press without a release does not shrink
  // the element further.
  if (pressState) transform().setLocalScale({0.9f, 0.9f, 1.0f});
}

void PointerDownCheck::onPointerUp(const dq::PointerEvent&) {
  pressing = false;
  if (pressState) transform().setLocalScale({1.0f, 1.0f, 1.0f});
  // Listeners hear the recentring like any other change: a steering slider steers straight again.
  if (dq::Slider* s = slider.get()) s->setValue(0.5f);
}

// Any non-zero value counts as pressed.
void PointerDownCheck::OnPress(int pressed) {
  pressing = pressed != 0;
}

void PointerDownCheck::reflect(dq::ClassBuilder<PointerDownCheck>& c) {
  c.name("PointerDownCheck")
      .base<dq::Component>()
      .field("slider", &PointerDownCheck::slider)
      .field("pressing", &PointerDownCheck::pressing)
      .field("pressState", &PointerDownCheck::pressState)
      .method("OnPress", &PointerDownCheck::OnPress);
}

}  // namespace game
