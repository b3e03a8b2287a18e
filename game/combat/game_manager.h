#pragma once
// A score and kill tally kept for the kit's heads-up display, and its switch to game over.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/game_over_listener.h"

namespace game {

/// Not the level's kill count (that is Manager.enemyKilled); nothing in the game's flow scores
/// here.
class GameManager : public dq::Component, public dq::kit::GameOverListener {
 public:
  int Score = 0;   ///< 0 when it first runs
  int Killed = 0;  ///< 0 when it first runs

  void start() override;
  /// Adds `score` to Score and 1 to Killed.
  void AddScore(int score);
  /// Switches the kit's heads-up display in the scene, if there is one, to game-over mode (1).
  void GameOver();
  void onPlayerDead() override { GameOver(); }

  static void reflect(dq::ClassBuilder<GameManager>& c);
};

}  // namespace game
