#pragma once
// The engines of every vehicle bearing some tags (the enemy cars), played from one place.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "toolkit/engine_note.h"
#include "toolkit/refreshed_lookups.h"

namespace dq {
class GameObject;
}

namespace dq::kit {

/// Plays `clip` looping for each active object bearing one of `tags` that has a Rigidbody: at
/// the object's place (louder near the listener, panned; silent and off its channel from
/// `maxDistance` on), its pitch and volume following the object's speed as EngineSound's do. The
/// vehicles themselves carry nothing for it, so adding their sound changes nothing in how they
/// are built or simulated. Each sound stops when its vehicle dies or hides, and all of them when
/// this is disabled.
class TaggedEngineSounds : public EngineNote {
 public:
  ~TaggedEngineSounds() override;

  std::vector<std::string> tags{"Enemy"};
  std::shared_ptr<AudioClip> clip;  ///< the engine loop
  float volume = 0.7f;              ///< at full speed, next to the listener
  float minDistance = 4.0f;         ///< full volume up to here
  float maxDistance = 70.0f;        ///< silent from here on

  /// Vehicles heard now; for tests.
  int playingCount() const;
  /// The pitch of the sound of `vehicle`, 0 when it has none; for tests.
  float pitchOf(const GameObject& vehicle) const;

  void lateUpdate() override;
  void onDisable() override;

  static void reflect(ClassBuilder<TaggedEngineSounds>& c);

 private:
  struct Engine {
    Ref<GameObject> vehicle;
    EngineVoice sound;
  };
  void stopAll();

  TaggedObjects lookup_;
  std::vector<Engine> engines_;
};

}  // namespace dq::kit
