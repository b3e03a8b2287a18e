/*
 * Each late update measures the body's speed, works out gain and pan for the listener, and passes
 * them to the inherited drive(), which updates engine_. Disabling or destroying the component
 * stops the voice.
 */
#include "toolkit/engine_sound.h"

#include <glm/geometric.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace dq::kit {

EngineSound::~EngineSound() {
  silence(engine_);
}

void EngineSound::onDisable() {
  silence(engine_);
  // Enabled again, the note starts at the current speed's pitch instead of easing from the old
  // one.
  engine_.started = false;
}

void EngineSound::lateUpdate() {
  // Searches only once, even if nothing is found; without a body the speed stays 0.
  if (!looked_) {
    body_ = gameObject().getComponentInParent<Rigidbody>();
    looked_ = true;
  }
  const float speed = body_ ? glm::length(body_->velocity()) : 0.0f;
  const SpatialMix place =
      spatial ? AudioListener::mixAt(world(), transform().position(), minDistance, maxDistance) : SpatialMix{};
  drive(engine_, clip, volume, place, speed, time().deltaTime);
}

void EngineSound::reflect(ClassBuilder<EngineSound>& c) {
  c.name("EngineSound")
      .base<EngineNote>()
      .field("clip", &EngineSound::clip)
      .field("volume", &EngineSound::volume)
      .field("spatial", &EngineSound::spatial)
      .field("minDistance", &EngineSound::minDistance)
      .field("maxDistance", &EngineSound::maxDistance);
}

}  // namespace dq::kit
