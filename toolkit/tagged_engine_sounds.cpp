/*
 * Keeps one looping engine voice per tagged vehicle and feeds it distance and speed each late
 * step. The vehicle list comes from a cached lookup, but life and activity are checked every step,
 * so a hidden vehicle falls silent without waiting for a refresh. Voices are matched to vehicles
 * by moving them from the old list to a new one.
 */
#include "toolkit/tagged_engine_sounds.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace dq::kit {

TaggedEngineSounds::~TaggedEngineSounds() {
  stopAll();
}

int TaggedEngineSounds::playingCount() const {
  AudioSystem* system = world().service<AudioSystem>();
  return int(std::count_if(engines_.begin(), engines_.end(), [&](const Engine& e) {
    return system && system->isActive(e.sound.voice);
  }));
}

float TaggedEngineSounds::pitchOf(const GameObject& vehicle) const {
  for (const Engine& e : engines_)
    if (e.vehicle.get() == &vehicle) return e.sound.mix.pitch;
  return 0.0f;
}

void TaggedEngineSounds::lateUpdate() {
  std::vector<Engine> kept;
  for (const Ref<GameObject>& ref : lookup_.get(world(), tags)) {
    GameObject* vehicle = ref.get();
    if (!vehicle || !vehicle->activeInHierarchy()) continue;
    const Rigidbody* body = vehicle->getComponent<Rigidbody>();
    if (!body) continue;
    auto it = std::find_if(engines_.begin(), engines_.end(),
                           [&](const Engine& e) { return e.vehicle.get() == vehicle; });
    // An existing voice is carried over so its loop and pitch continue. Erasing it from the old
    // list marks it as still wanted; otherwise the loop below would silence it.
    Engine engine{ref, {}};
    if (it != engines_.end()) {
      engine = *it;
      engines_.erase(it);
    }
    drive(engine.sound, clip, volume,
          AudioListener::mixAt(world(), vehicle->transform().position(), minDistance, maxDistance),
          glm::length(body->velocity()), time().deltaTime);
    kept.push_back(engine);
  }
  // Whatever is left has died, hidden or lost its tag.
  for (Engine& gone : engines_) silence(gone.sound);
  // Replaced only after the leftovers are silenced, since the old list holds their voices.
  engines_ = std::move(kept);
}

void TaggedEngineSounds::onDisable() {
  stopAll();
}

void TaggedEngineSounds::stopAll() {
  for (Engine& e : engines_) silence(e.sound);
  engines_.clear();
}

void TaggedEngineSounds::reflect(ClassBuilder<TaggedEngineSounds>& c) {
  c.name("TaggedEngineSounds")
      .base<EngineNote>()
      .field("tags", &TaggedEngineSounds::tags)
      .field("clip", &TaggedEngineSounds::clip)
      .field("volume", &TaggedEngineSounds::volume)
      .field("minDistance", &TaggedEngineSounds::minDistance)
      .field("maxDistance", &TaggedEngineSounds::maxDistance);
}

}  // namespace dq::kit
