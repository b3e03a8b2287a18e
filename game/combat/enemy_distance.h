#pragma once
// Keeps an enemy's gun switched on only while the player is within 30 units, and stands the
// enemy down once the level is won or lost.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/enemy_flight_ai.h"
#include "toolkit/weapon_launcher.h"

namespace game {

class EnemyDistance : public dq::Component {
 public:
  float dist = 0.0f;                    ///< last measured distance to the player, world units
  dq::Ref<dq::kit::WeaponLauncher> wp;  ///< the gun: the first launcher on this object or below

  void start() override;
  /// Measures the distance to the level's main player; the gun is enabled below 30, else disabled.
  /// Once the level is over (Manager.levelComplete or gameOver) the gun stays disabled and the
  /// enemy's flight AI is disengaged, so nothing fires at or runs into the player any more.
  void update() override;

  static void reflect(dq::ClassBuilder<EnemyDistance>& c);

 private:
  dq::Ref<dq::kit::EnemyFlightAI> ai_;  // on the same object, found at the first run; may be none
};

}  // namespace game
