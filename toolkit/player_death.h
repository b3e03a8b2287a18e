#pragma once
// The kit's player-death component: tells the scene's game-over listeners once when the vehicle
// it sits on has died.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {

/// Watches the Damageable on its object. A dying vehicle may be removed in the same frame, so the
/// check runs in the frame step and again when the object goes away (disabled or destroyed).
class PlayerDeath : public Component {
 public:
  bool reported = false;  ///< the listeners have been told

  void update() override { check(); }
  void onDisable() override { check(); }

  static void reflect(ClassBuilder<PlayerDeath>& c);

 private:
  void check();
};

}  // namespace dq::kit
