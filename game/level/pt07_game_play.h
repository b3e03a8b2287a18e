#pragma once
// The controller of one level of the "GamePlay" scene: the level start, the briefing's end, riding
// and flying, pause, and the three ends of a level (complete, game over, time over).

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Material;
class Sprite;
class Text;
class UiImage;
}  // namespace dq

namespace game {

class DamageManager;
class FadeInOut;
class Timer;

/// Exactly one per level scene; other components reach it through `gamePlayScript`. Every scene
/// reference is optional: a missing one skips the step that uses it.
class PT07GamePlay : public dq::Component {
 public:
  PT07GamePlay();

  /// The current controller: set when a controller is created, none once it is destroyed.
  static inline dq::Ref<PT07GamePlay> gamePlayScript;

  /// Time limit in seconds per level, index = level number - 1.
  static constexpr std::array<float, 10> time{420, 520, 550, 600, 640, 700, 730, 790, 820, 850};
  /// Hit points of the player's vehicles per level, index = level number - 1.
  static constexpr std::array<int32_t, 10> healthAmount{300,  600,  1000, 1200, 1500,
                                                        1800, 1800, 2000, 2000, 2000};
  /// Enemies to destroy per level, index = level number - 1.
  static constexpr std::array<int32_t, 10> kTotalEnemy{2, 2, 3, 4, 5, 6, 7, 8, 9, 10};

  // ---- settings assigned in the scene ----
  dq::Ref<dq::GameObject> mCam;            ///< camera object active while riding
  dq::Ref<dq::GameObject> flyCam;          ///< camera object active while flying
  dq::Ref<dq::GameObject> trafficSpawner;  ///< follows whichever camera object is active
  dq::Ref<dq::GameObject> map;             ///< the minimap (hidden by scaling); has a RadarMap
  dq::Ref<dq::GameObject> controllesBt;    ///< the controls button element (hidden by scaling)
  dq::Ref<dq::GameObject> bikeControlles;  ///< group of riding controls
  dq::Ref<dq::GameObject> flyUI;           ///< group of flying controls
  dq::Ref<dq::GameObject> switchModeBt;    ///< ride/fly button: an image and a ScaleBtnEffect pulse
  dq::Ref<dq::GameObject> bike;            ///< the riding vehicle; the chosen one from level start
  dq::Ref<dq::GameObject> flyBike;         ///< the flying vehicle (one for every choice)
  dq::Ref<dq::GameObject> normalLight;     ///< hidden on level 9
  dq::Ref<dq::GameObject> storyPanel;      ///< mission briefing panel
  dq::Ref<dq::GameObject> pausePanel;      ///< pause panel
  dq::Ref<dq::GameObject> gameOverPanel;   ///< failure panel
  dq::Ref<dq::GameObject> timeOverPanel;   ///< time-over panel
  dq::Ref<dq::GameObject>
      levelCompletePanel;  ///< success panel, with children "Complete" and "Well"
  std::vector<dq::Ref<dq::GameObject>> levelHurdles;  ///< hurdles per level, index = level - 1
  std::vector<dq::Ref<dq::GameObject>> vehicles;  ///< riding vehicles by "VehicleNumber" (from 0)
  std::shared_ptr<dq::Material> UnderTheSea4k;    ///< sky material of levels 3 and 9
  dq::Ref<dq::Text> totalEnemyText;               ///< shows the number of enemies to destroy
  dq::Ref<dq::Text> killedEnemyText;              ///< shows the number of enemies destroyed
  std::shared_ptr<dq::Sprite> flyImg;   ///< mode button picture while riding (offers flying)
  std::shared_ptr<dq::Sprite> rideImg;  ///< mode button picture while flying (offers riding)
  dq::Ref<dq::UiImage> healthBar;       ///< the player's health bar (fill amount)
  dq::Ref<Timer> timerScript;           ///< the level countdown
  dq::Ref<FadeInOut> fadeScript;        ///< the screen fade, started by the parking bar

  // ---- run-time ----
  int currentLevel = 0;                ///< level number, 1 to 10, read at level start
  int taskCounter = 0;                 ///< parking tasks done in this level
  bool levelStarted = false;           ///< false during the briefing; the countdown needs true
  dq::Ref<dq::GameObject> mainPlayer;  ///< the vehicle the player controls now
  dq::Ref<DamageManager> playerDamageManager;  ///< the damage manager of mainPlayer
  float maxHealth = 0.0f;  ///< HP of the chosen riding vehicle at level start: a full health bar
  glm::vec3 startPoint{0.0f};  ///< world position Respawn restores: the level's "BikePos" pose
  glm::quat startrotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< world rotation Respawn restores

  void start() override;   ///< the level start
  void update() override;  ///< the health bar
  /// The app went to the background or the window lost focus: a running level pauses itself
  /// (the pause panel, time stopped), as if the player had pressed pause. Coming back leaves it
  /// paused until the player resumes.
  void onApplicationPause(bool paused) override;

  /// Ends the briefing: controls shown, the countdown given the level's time, hurdles shown.
  /// The hurdles group of the level being played, while it is shown (from StartLevel on); else none.
  dq::GameObject* shownHurdles() const;
  void StartLevel();
  /// Hides the minimap, the controls button and both control groups.
  void HideControlles();
  /// Shows the minimap, the controls button and the controls of the current mode; un-pauses audio.
  void ShowControlles();
  /// Switches between riding and flying (no guard: also while paused or after the end).
  void ChangeMode();
  /// Pauses the level, unless it has ended.
  void Pause();
  /// Resumes; the pause panel is hidden 1.1 s (game time) later.
  void Resume();
  /// Hides the pause panel.
  void FalsePausePanel();
  /// Puts mainPlayer back at the level's start pose (raised when flying) from rest; pressed in
  /// the pause panel, so it also resumes a paused level.
  void Respawn();
  /// Completes the level when the kill count has reached the target (exact equality).
  void CheckForLevelComplete();
  /// Success: the panel, the unlock of the next level, and 200 points (always).
  void LevelComplete();
  /// Failure, unless the level is paused or complete: the failure panel with its tween.
  void GameOver();
  /// The countdown ran out (no guard): the time-over panel, the vehicle frozen, audio paused.
  void TimeOver();
  /// Pauses all game audio (when a result panel's tween ends).
  void FailAndCompleteAd();
  /// Reloads "GamePlay".
  void Replay();
  /// Raises the stored "CurrentLevel" (up to 10) and opens "Player_Selection".
  void NextLevel();
  /// Opens "MainMenu".
  void GotoMenu();

  static void reflect(dq::ClassBuilder<PT07GamePlay>& c);

 private:
  void showResultPanel(dq::GameObject& panel, float delay);
  void setModeImage(const std::shared_ptr<dq::Sprite>& sprite);
  void trackOnMap(dq::GameObject* target);
  void setKinematic(bool on);
  void parentTrafficTo(dq::GameObject* camera);
  void logEvent(const char* name);
};

}  // namespace game
