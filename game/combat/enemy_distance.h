#pragma once
// Keeps an enemy's gun switched on only while the player is within 30 units.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/weapon_launcher.h"

namespace game {

class EnemyDistance : public dq::Component {
 public:
  float dist = 0.0f;                    ///< last measured distance to the player, world units
  dq::Ref<dq::kit::WeaponLauncher> wp;  ///< the gun: the first launcher on this object or below

  void start() override;
  /// Measures the distance to the level's main player; the gun is enabled below 30, else disabled.
  void update() override;

  static void reflect(dq::ClassBuilder<EnemyDistance>& c);
};

}  // namespace game
