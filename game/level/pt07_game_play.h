#pragma once
// The controller of one level of the "GamePlay" scene: kill count, completion and failure.
// (The level start, mode switching, pause and scene exits come with the rest of level play.)

#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Text;
}

namespace game {

/// Exactly one per level scene; other components reach it through `gamePlayScript`.
class PT07GamePlay : public dq::Component {
 public:
  PT07GamePlay();

  /// The current controller: set when a controller is created, none once it is destroyed.
  static inline dq::Ref<PT07GamePlay> gamePlayScript;

  // ---- settings assigned in the scene ----
  dq::Ref<dq::GameObject> map;             ///< the on-screen minimap (hidden by scaling)
  dq::Ref<dq::GameObject> controllesBt;    ///< the controls button element (hidden by scaling)
  dq::Ref<dq::GameObject> bikeControlles;  ///< group of riding controls
  dq::Ref<dq::GameObject> flyUI;           ///< group of flying controls
  dq::Ref<dq::GameObject> gameOverPanel;   ///< failure panel
  dq::Ref<dq::GameObject>
      levelCompletePanel;             ///< success panel, with children "Complete" and "Well"
  dq::Ref<dq::Text> killedEnemyText;  ///< shows the number of enemies destroyed

  // ---- run-time ----
  int currentLevel = 0;                ///< level number, 1 to 10
  dq::Ref<dq::GameObject> mainPlayer;  ///< the vehicle the player controls now

  /// Hides the minimap, the controls button and both control groups.
  void HideControlles();
  /// Completes the level when the kill count has reached the target (exact equality).
  void CheckForLevelComplete();
  /// Success: the panel, the unlock of the next level, and 200 points (always).
  void LevelComplete();
  /// Failure, unless the level is paused or complete: the failure panel with its tween.
  void GameOver();
  /// Pauses all game audio (when a result panel's tween ends).
  void FailAndCompleteAd();

  static void reflect(dq::ClassBuilder<PT07GamePlay>& c);

 private:
  void showResultPanel(dq::GameObject& panel, float delay);
};

}  // namespace game
