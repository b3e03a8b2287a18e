/*
 * Shares throwWreckUp with AddForceDead, so both kinds of wreck get the same upward force.
 */
#include "game/combat/add_force_traffic.h"

#include "game/combat/add_force_dead.h"

namespace game {

void AddForceTraffic::start() {
  throwWreckUp(*this);
}

void AddForceTraffic::reflect(dq::ClassBuilder<AddForceTraffic>& c) {
  c.name("AddForceTraffic").base<dq::Component>();
}

}  // namespace game
