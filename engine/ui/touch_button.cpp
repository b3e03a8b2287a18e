#include "engine/ui/touch_button.h"

#include "engine/input/controls.h"

namespace dq {

void TouchButton::onPointerDown(const PointerEvent& e) {
  pointers_.insert(e.pointerId);
  if (Controls* c = Controls::current()) c->pressSource(buttonName, {Controls::ownerOf(*this), e.pointerId});
}

void TouchButton::onPointerUp(const PointerEvent& e) {
  if (!pointers_.erase(e.pointerId)) return;
  if (Controls* c = Controls::current()) c->releaseSource(buttonName, {Controls::ownerOf(*this), e.pointerId});
}

void TouchButton::onDisable() {
  pointers_.clear();
  if (Controls* c = Controls::current()) c->releaseOwner(Controls::ownerOf(*this));
}

void TouchButton::reflect(ClassBuilder<TouchButton>& c) {
  c.name("TouchButton").base<Component>().field("buttonName", &TouchButton::buttonName);
}

}  // namespace dq
