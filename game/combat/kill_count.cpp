/*
 * The count in Manager goes up first, so the label and the completion check that follow both see
 * the new kill.
 */
#include "game/combat/kill_count.h"

#include <string>

#include "engine/ui/text.h"
#include "game/core/manager.h"
#include "game/level/pt07_game_play.h"

namespace game {

void countEnemyKill() {
  Manager* m = Manager::Instance();
  m->enemyKilled += 1;
  PT07GamePlay* level = PT07GamePlay::gamePlayScript.get();
  if (!level) return;
  if (dq::Text* label = level->killedEnemyText.get()) label->text = std::to_string(m->enemyKilled);
  level->CheckForLevelComplete();
}

}  // namespace game
