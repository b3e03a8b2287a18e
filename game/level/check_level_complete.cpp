/*
 * Hands an entering collider to taggedContact with "LifterPoint" and logs on a match, leaving the
 * Manager's flags as they are.
 */
#include "game/level/check_level_complete.h"

#include "engine/core/log.h"
#include "game/level/trigger_contact.h"

namespace game {

void CheckLevelComplete::onTriggerEnter(dq::Collider& other) {
  if (taggedContact(other, "LifterPoint")) dq::Log::info("complete");
}

void CheckLevelComplete::reflect(dq::ClassBuilder<CheckLevelComplete>& c) {
  c.name("CheckLevelComplete").base<dq::Component>();
}

}  // namespace game
