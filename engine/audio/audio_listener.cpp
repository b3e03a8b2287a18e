#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {
// The enabled listeners of one World in the order they were enabled, held by that World; a
// component leaves it in onDisable (which also runs before destruction) or, at the latest, in its
// destructor.
struct EnabledListeners {
  std::vector<AudioListener*> list;
};

std::vector<AudioListener*>& enabledListeners(World& world) {
  return world.services().obtain<EnabledListeners>().list;
}
}  // namespace

AudioListener::~AudioListener() {
  std::erase(enabledListeners(world()), this);
}

AudioListener* AudioListener::heardIn(World& world) {
  auto& list = enabledListeners(world);
  return list.empty() ? nullptr : list.front();
}

SpatialMix AudioListener::mixAt(World& world, glm::vec3 position, float minDistance,
                                float maxDistance) {
  AudioListener* listener = heardIn(world);
  if (!listener) return {};
  const Transform& t = listener->transform();
  return spatialMix(t.position(), t.right(), position, minDistance, maxDistance);
}

void AudioListener::onEnable() {
  auto& list = enabledListeners(world());
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void AudioListener::onDisable() {
  std::erase(enabledListeners(world()), this);
}

void AudioListener::reflect(ClassBuilder<AudioListener>& c) {
  c.name("AudioListener").base<Component>();
}

}  // namespace dq
