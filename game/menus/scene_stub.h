#pragma once
// Stand-in for a menu screen that is not built yet: it only leads on to the next scene.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// On the screen's root object. Like every menu screen, it undoes a paused level when it starts:
/// time scale 1 and the global audio pause released.
class SceneStub : public dq::Component {
 public:
  void start() override;
  /// Opens "GamePlay" (bound to the screen's play button); on a fresh store it first stores
  /// level 1 as unlocked and chosen.
  void Play();
  /// Opens "MainMenu" (bound to a home button).
  void Home();

  static void reflect(dq::ClassBuilder<SceneStub>& c);
};

}  // namespace game
