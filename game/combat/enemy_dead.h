#pragma once
// The death component of an enemy vehicle: counts the kill when the player was the killer.

#include "game/combat/flight_on_dead.h"

namespace game {

class EnemyDead : public FlightOnDead {
 public:
  /// Nothing for no killer; a killer tagged "Player" counts one kill; any other counts nothing.
  void OnDead(dq::GameObject* killer) override;

  static void reflect(dq::ClassBuilder<EnemyDead>& c);
};

}  // namespace game
