#pragma once
// What every engine sound shares: how speed becomes pitch and volume, and a looping voice that
// follows it.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/spatial_mix.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {

/// Pitch and volume of an engine at `speed` m/s: both rise linearly from their idle value at
/// `idleSpeed` (and below) to their top value at `topSpeed` (and above).
struct EngineSoundRange {
  float idleSpeed = 0.0f;   ///< m/s at which the engine sounds idle
  float topSpeed = 24.0f;   ///< m/s at which it reaches the top of its range
  float idlePitch = 0.8f;   ///< playback speed at idle
  float topPitch = 1.9f;    ///< playback speed at the top
  float idleVolume = 0.5f;  ///< share of the volume at idle
  float topVolume = 1.0f;   ///< share at the top
};

struct EngineSoundMix {
  float pitch = 1.0f;
  float volume = 1.0f;  ///< 0..1, a share of the sound's own volume
};

/// The mapping itself (pure; a range with top at or below idle speed sounds idle everywhere).
EngineSoundMix engineSoundAt(float speed, const EngineSoundRange& range);

/// One engine's looping voice and the note it has reached.
struct EngineVoice {
  Voice voice;
  EngineSoundMix mix;
  bool started = false;  // false until the first frame set `mix`
};

/// Base of the components that play engines: the range (reflected), the lag of the note and the
/// voice that follows it.
class EngineNote : public Component, public EngineSoundRange {
 public:
  float response = 0.25f;  ///< seconds to cover most of a change (a revving engine's lag)

  const EngineSoundRange& range() const { return *this; }

  /// One frame of `dt` s for an engine running at `speed`: its note eases towards the note of
  /// that speed (and starts there), and its voice plays `clip` looping at volume × the note's
  /// share × `place.gain`, panned by `place`. Out of earshot (gain 0) the voice leaves its channel.
  void drive(EngineVoice& engine, const std::shared_ptr<AudioClip>& clip, float volume,
             const SpatialMix& place, float speed, float dt) const;
  /// Stops the voice.
  void silence(EngineVoice& engine) const;

  static void reflect(ClassBuilder<EngineNote>& c);
};

}  // namespace dq::kit
