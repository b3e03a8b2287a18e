#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "engine/scene/game_object.h"

namespace dq {
namespace {
// Enabled listeners in the order they were enabled; a component leaves it in onDisable (which
// also runs before destruction) or, at the latest, in its destructor.
std::vector<AudioListener*>& enabledListeners() {
  static std::vector<AudioListener*> list;
  return list;
}
}  // namespace

AudioListener::~AudioListener() {
  std::erase(enabledListeners(), this);
}

AudioListener* AudioListener::current() {
  auto& list = enabledListeners();
  return list.empty() ? nullptr : list.front();
}

SpatialMix AudioListener::mixAt(glm::vec3 position, float minDistance, float maxDistance) {
  AudioListener* listener = current();
  if (!listener) return {};
  const Transform& t = listener->transform();
  return spatialMix(t.position(), t.right(), position, minDistance, maxDistance);
}

void AudioListener::onEnable() {
  auto& list = enabledListeners();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void AudioListener::onDisable() {
  std::erase(enabledListeners(), this);
}

void AudioListener::reflect(ClassBuilder<AudioListener>& c) {
  c.name("AudioListener").base<Component>();
}

}  // namespace dq
