#pragma once
// On a player vehicle: driving into water loses the level, reaching the finish wins it (after a
// 6 s showcase), unless the level is already over or paused.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class CollisionScript : public dq::Component {
 public:
  void onTriggerEnter(dq::Collider& other) override;

  static void reflect(dq::ClassBuilder<CollisionScript>& c);

 private:
  void CallLevelComplete();
};

}  // namespace game
