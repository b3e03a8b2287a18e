/*
 * Sets the active state of the component's own object, and registers both methods by name for
 * reflection.
 */
#include "engine/ui/active_switch.h"

#include "engine/scene/game_object.h"

namespace dq {

void ActiveSwitch::Show() { gameObject().setActive(true); }

void ActiveSwitch::Hide() { gameObject().setActive(false); }

void ActiveSwitch::reflect(ClassBuilder<ActiveSwitch>& c) {
  c.name("ActiveSwitch").base<Component>().method("Show", &ActiveSwitch::Show).method("Hide", &ActiveSwitch::Hide);
}

}  // namespace dq
