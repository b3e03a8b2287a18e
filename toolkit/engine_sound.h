#pragma once
// A vehicle's engine: a looping sound whose pitch and volume follow the vehicle's speed.

#include <memory>

#include "toolkit/engine_note.h"

namespace dq {
class Rigidbody;
}

namespace dq::kit {

/// Plays `clip` looping while enabled, its pitch and volume following the speed of the Rigidbody
/// on its object or a parent (see EngineNote); with `spatial` it is heard from where the vehicle
/// is. For the quads and the flying bike's thrusters. It takes the place of a plain looping
/// AudioSource on the vehicle, so the vehicle is built of as many parts as before.
class EngineSound : public EngineNote {
 public:
  ~EngineSound() override;

  std::shared_ptr<AudioClip> clip;  ///< the engine loop
  float volume = 0.5f;              ///< at full speed (0..1)
  bool spatial = false;             ///< louder near the listener and panned
  float minDistance = 1.0f;         ///< full volume up to here (spatial only)
  float maxDistance = 100.0f;       ///< silent from here on (spatial only)

  /// The pitch and volume share reached.
  const EngineSoundMix& current() const { return engine_.mix; }
  /// The engine's voice on the mixer; for tests.
  Voice voice() const { return engine_.voice; }

  void onDisable() override;
  void lateUpdate() override;

  static void reflect(ClassBuilder<EngineSound>& c);

 private:
  Rigidbody* body_ = nullptr;
  bool looked_ = false;
  EngineVoice engine_;
};

}  // namespace dq::kit
