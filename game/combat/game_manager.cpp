/*
 * Keeps two running totals that the first run resets, and looks for the heads-up display only when
 * the game is over.
 */
#include "game/combat/game_manager.h"

#include "engine/scene/world.h"
#include "toolkit/heads_up_display.h"

namespace game {

void GameManager::start() {
  Score = 0;
  Killed = 0;
}

void GameManager::AddScore(int score) {
  Score += score;
  // One call is one kill whatever the score: AddScore(50) then AddScore(0) leaves Score 50 and
  // Killed 2.
  Killed += 1;
}

void GameManager::GameOver() {
  if (auto* hud = world().findObjectOfType<dq::kit::HeadsUpDisplay>())
    hud->SetMode(dq::kit::HeadsUpDisplay::kGameOver);
}

void GameManager::reflect(dq::ClassBuilder<GameManager>& c) {
  c.name("GameManager")
      .base<dq::Component>()
      .field("Score", &GameManager::Score)
      .field("Killed", &GameManager::Killed)
      .method("AddScore", &GameManager::AddScore)
      .method("GameOver", &GameManager::GameOver);
}

}  // namespace game
