/*
 * The default reaction to a death is nothing; subclasses such as EnemyDead override it.
 */
#include "game/combat/flight_on_dead.h"

namespace game {

void FlightOnDead::OnDead(dq::GameObject* /*killer*/) {}

void FlightOnDead::reflect(dq::ClassBuilder<FlightOnDead>& c) {
  c.name("FlightOnDead").base<dq::Component>();
}

}  // namespace game
