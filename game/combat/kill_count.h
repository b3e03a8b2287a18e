#pragma once
// Counting one enemy kill toward the level's quota.

namespace game {

/// Adds 1 to Manager.enemyKilled, shows the new count on the level controller's kill label and
/// lets the controller check for completion (each step skipped when there is no controller).
void countEnemyKill();

}  // namespace game
