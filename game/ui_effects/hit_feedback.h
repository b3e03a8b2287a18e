#pragma once
// What the player feels of a hit: a marker over the enemy that the player's shot struck, with its
// own sound, and a red flash on the screen edge when the player's vehicle takes damage.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/refreshed_lookups.h"

namespace dq {
class AudioSource;
class CanvasGroup;
}  // namespace dq

namespace game {

/// On an interface object of the level; the damage manager finds the first one in the scene and
/// reports every hit to it. The hit marker is drawn in the interface step over the enemy's screen
/// position (bigger for a kill) and fades over `markerTime`; the edge flash is the alpha of
/// `damageFlash` (a canvas group over bars along the screen edges), which jumps to 1 at a hit and
/// falls to 0 over `flashTime`. Both show only while the level is being played.
class HitFeedback : public dq::Component {
 public:
  dq::Ref<dq::CanvasGroup> damageFlash;  ///< the edge bars' group; may be none
  dq::Ref<dq::AudioSource> hitSound;     ///< played at each of the player's hits on an enemy
  float markerTime = 0.35f;              ///< seconds a hit marker shows
  float flashTime = 0.5f;                ///< seconds the edge flash takes to fade
  /// Read-outs the hit marker never covers: a hit behind one is told by the sound alone.
  std::vector<dq::Ref<dq::GameObject>> keepClear;
  int enemyHits = 0;                     ///< the player's hits on enemies so far
  int playerHits = 0;                    ///< hits taken by the player's vehicle so far

  /// The player's shot hit `enemy`; `killed` when it was the last one.
  void EnemyHit(dq::GameObject* enemy, bool killed);
  /// The player's vehicle took damage.
  void PlayerHit();
  /// True while a hit marker shows.
  bool markerShown() const;
  /// The edge flash's alpha now (0 none).
  float flashAlpha() const;

  void update() override;
  void onGUI() override;

  static void reflect(dq::ClassBuilder<HitFeedback>& c);

 private:
  double markerUntil_ = -1.0;
  double flashUntil_ = -1.0;
  bool markerKill_ = false;
  dq::Ref<dq::GameObject> marked_;
  glm::vec3 markedAt_{0.0f};  // where the marked enemy was last seen (it may be gone)
  dq::kit::ScreenRects clear_;
};

}  // namespace game
