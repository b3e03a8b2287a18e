/*
 * Registers the group's settings with reflection, and decides whether an object accepts
 * interaction by walking from it up through its parents.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/game_object.h"

namespace dq {

void CanvasGroup::reflect(ClassBuilder<CanvasGroup>& c) {
  c.name("CanvasGroup")
      .base<Component>()
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool groupsAllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // Tested before ignoreParentGroups, so a group with both set still blocks; ignoring parents
      // only ends the walk.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace dq
