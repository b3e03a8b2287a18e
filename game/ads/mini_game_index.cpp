/*
 * Turns a named action, registered through reflection, into a load of scene 0 in the component's
 * own world.
 */
#include "game/ads/mini_game_index.h"

#include "engine/scene/world.h"

namespace game {

void MiniGameIndex::LoadScene() { world().loadScene(0); }

void MiniGameIndex::reflect(dq::ClassBuilder<MiniGameIndex>& c) {
  c.name("MiniGameIndex").base<dq::Component>().method("LoadScene", &MiniGameIndex::LoadScene);
}

}  // namespace game
