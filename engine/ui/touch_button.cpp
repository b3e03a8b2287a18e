/*
 * Holds one named Controls button through a separate source for each pointer pressing it, so
 * lifting one finger leaves another finger's press in place.
 */
#include "engine/ui/touch_button.h"

#include "engine/input/controls.h"
#include "engine/scene/world.h"

namespace dq {

void TouchButton::onPointerDown(const PointerEvent& e) {
  pointers_.insert(e.pointerId);
  if (Controls* c = world().service<Controls>()) c->pressSource(buttonName, {Controls::ownerOf(*this), e.pointerId});
}

void TouchButton::onPointerUp(const PointerEvent& e) {
  if (!pointers_.erase(e.pointerId)) return;
  if (Controls* c = world().service<Controls>()) c->releaseSource(buttonName, {Controls::ownerOf(*this), e.pointerId});
}

void TouchButton::onDisable() {
  // Forgetting the pointers first means a later pointer-up finds nothing to erase and returns
  // early; releaseOwner() drops this component's presses together.
  pointers_.clear();
  if (Controls* c = world().service<Controls>()) c->releaseOwner(Controls::ownerOf(*this));
}

void TouchButton::reflect(ClassBuilder<TouchButton>& c) {
  c.name("TouchButton").base<Component>().field("buttonName", &TouchButton::buttonName);
}

}  // namespace dq
