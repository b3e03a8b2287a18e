/*
 * Only the mesh and sprite renderers on the object itself are switched off; the object stays
 * active and its children are not touched.
 */
#include "game/combat/spawner.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

void Spawner::start() {
  if (auto* mesh = gameObject().getComponent<dq::MeshRenderer>()) mesh->setEnabled(false);
  if (auto* sprite = gameObject().getComponent<dq::SpriteRenderer>()) sprite->setEnabled(false);
}

void Spawner::reflect(dq::ClassBuilder<Spawner>& c) {
  c.name("Spawner").base<dq::Component>();
}

}  // namespace game
