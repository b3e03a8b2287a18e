#include "game/game_components.h"

#include "engine/reflect/class_info.h"

namespace game {

void registerGameComponents() {
  auto& registry = dq::ClassRegistry::global();
  (void)registry;
}

}  // namespace game
