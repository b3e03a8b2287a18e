/*
 * Tracks which pointers hold a control down and turns that, with the interactable state, into a
 * tint on its graphic.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

namespace dq {

bool Selectable::isInteractable() const {
  return interactable && isActiveAndEnabled() && groupsAllowInteraction(gameObject());
}

void Selectable::onPointerDown(const PointerEvent& e) {
  if (isInteractable()) pressedBy_.insert(e.pointerId);
}

// Erased even when the control is no longer interactable, so a press cannot outlast its release.
void Selectable::onPointerUp(const PointerEvent& e) { pressedBy_.erase(e.pointerId); }

// The release may not arrive while disabled, so held pointers are forgotten here.
void Selectable::onDisable() { pressedBy_.clear(); }

void Selectable::applyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) g = gameObject().getComponent<Graphic>();
  if (!g) return;
  // Disabled wins over pressed.
  g->setStateTint(!isInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor);
}

void Selectable::reflect(ClassBuilder<Selectable>& c) {
  c.name("Selectable")
      .base<Component>()
      .field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor);
}

}  // namespace dq
