/*
 * Registers the scope's two authored buttons with reflection; lastFocused stays out as run-time
 * state.
 */
#include "engine/ui/focus_scope.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"

namespace dq {

void FocusScope::reflect(ClassBuilder<FocusScope>& c) {
  c.name("FocusScope").base<Component>().field("first", &FocusScope::first).field("cancel", &FocusScope::cancel);
}

}  // namespace dq
