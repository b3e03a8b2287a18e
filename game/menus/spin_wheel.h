#pragma once
// The reward wheel's screen, until the wheel itself is built: it shows the wheel's own coins,
// diamonds and gems and leads back to the level selection.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Text;
}

namespace game {

/// On the screen's root object. The wheel's coins ("Coins") are a balance of their own, not the
/// spendable balance in "Points" that buys vehicles. Every reference is optional.
class SpinWheel : public dq::Component {
 public:
  dq::Ref<dq::Text> coinsText;     ///< "Coins"
  dq::Ref<dq::Text> diamondsText;  ///< "Diamonds"
  dq::Ref<dq::Text> gemsText;      ///< "Gems"

  void start() override;  ///< normal time and sound, the three counts

  void GotoLevelSelection();  ///< back button: to "LevelSelection"

  static void reflect(dq::ClassBuilder<SpinWheel>& c);
};

}  // namespace game
