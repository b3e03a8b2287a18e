/*
 * Tints the mesh on its own object once at start with the colour held by Manager; without a
 * MeshRenderer it does nothing.
 */
#include "game/garage/assign_car_color.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "game/core/manager.h"

namespace game {

void AssignCarColor::start() {
  if (auto* mesh = gameObject().getComponent<dq::MeshRenderer>())
    mesh->material()->setColor(Manager::Instance()->bodyMainColor);
}

void AssignCarColor::reflect(dq::ClassBuilder<AssignCarColor>& c) {
  c.name("AssignCarColor").base<dq::Component>();
}

}  // namespace game
