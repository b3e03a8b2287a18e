#include "game/level/checkpoint.h"

#include "engine/core/log.h"

namespace game {

void Checkpoint::onTriggerEnter(dq::Collider&) {
  dq::Log::info("Activate");
  // A copy, so a callback that subscribes or unsubscribes does not disturb this round.
  const auto callbacks = CheckpointActivated;
  for (const auto& callback : callbacks)
    if (callback) callback();
}

void Checkpoint::reflect(dq::ClassBuilder<Checkpoint>& c) {
  c.name("Checkpoint").base<dq::Component>();
}

}  // namespace game
