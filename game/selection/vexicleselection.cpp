/*
 * Activates the one object in the list that matches the stored vehicle choice.
 */
#include "game/selection/vexicleselection.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/stored_choice.h"

namespace game {

void vexicleselection::onEnable() {
  if (quadbike.empty()) return;
  // The list size is passed along because the result is used as an index unchecked; the empty list
  // has already been turned away.
  const int index = storedVehicle(world().prefs(), int(quadbike.size()), Report::Quiet);
  if (dq::GameObject* shown = quadbike[size_t(index)].get()) shown->setActive(true);
}

void vexicleselection::reflect(dq::ClassBuilder<vexicleselection>& c) {
  c.name("vexicleselection").base<dq::Component>().field("quadbike", &vexicleselection::quadbike);
}

}  // namespace game
