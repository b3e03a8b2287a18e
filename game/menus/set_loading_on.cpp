/*
 * Activates the referenced panel each time the component is enabled and never hides it again here;
 * an unset reference is skipped.
 */
#include "game/menus/set_loading_on.h"

#include "engine/scene/game_object.h"

namespace game {

void SetLoadingOn::onEnable() {
  if (dq::GameObject* panel = loadingPanal.get()) panel->setActive(true);
}

void SetLoadingOn::reflect(dq::ClassBuilder<SetLoadingOn>& c) {
  c.name("SetLoadingOn").base<dq::Component>().field("loadingPanal", &SetLoadingOn::loadingPanal);
}

}  // namespace game
