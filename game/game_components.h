#pragma once
// Registers every component class of the game with the engine's class registry.

namespace game {

/// Makes the game's classes known by name to scene files and the automation host.
void registerGameComponents();

}  // namespace game
