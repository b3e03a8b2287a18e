#include "game/game_components.h"

#include "engine/reflect/class_info.h"
#include "game/core/game_manager1.h"

namespace game {

void registerGameComponents() {
  auto& registry = dq::ClassRegistry::global();
  registry.add<GameManager1>();
}

}  // namespace game
