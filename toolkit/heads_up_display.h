#pragma once
// The kit's heads-up display: the playing read-outs, or the game-over screen.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Text;
}

namespace dq::kit {

/// Mode 0 shows `playingUi` and hides `gameOverUi`; mode 1 (game over) the other way round.
/// The frame step applies the mode and writes the optional speed read-out.
class HeadsUpDisplay : public Component {
 public:
  static constexpr int kPlaying = 0;
  static constexpr int kGameOver = 1;

  int mode = kPlaying;          ///< 0 playing, 1 game over
  Ref<GameObject> playingUi;    ///< shown while playing, may be none
  Ref<GameObject> gameOverUi;   ///< shown in game-over mode, may be none
  Ref<GameObject> speedSource;  ///< whose Rigidbody speed `speedText` shows, may be none
  Ref<Text> speedText;          ///< "42 km/h", may be none

  void SetMode(int newMode) {
    mode = newMode;
    apply();
  }

  void start() override { apply(); }
  void update() override;

  static void reflect(ClassBuilder<HeadsUpDisplay>& c);

 private:
  void apply();
  int shownMode_ = -1;
};

}  // namespace dq::kit
