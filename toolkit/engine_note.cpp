/*
 * Maps speed to a target pitch and volume, eases an engine's note towards it and keeps a looping
 * mixer voice in step. EngineNote holds only settings; the state of each engine lives in the
 * EngineVoice the caller passes in. The easing comes before the checks for a mixer, a clip and
 * audibility, so an unheard engine's note still follows its speed.
 */
#include "toolkit/engine_note.h"

#include <algorithm>
#include <cmath>

namespace dq::kit {

EngineSoundMix engineSoundAt(float speed, const EngineSoundRange& range) {
  const float span = range.topSpeed - range.idleSpeed;
  // Reversing counts like driving forward. With the default range, 12 m/s gives t = 0.5: pitch
  // 1.35, volume 0.75.
  const float t = span > 0.0f ? std::clamp((std::abs(speed) - range.idleSpeed) / span, 0.0f, 1.0f)
                              : 0.0f;
  return {range.idlePitch + (range.topPitch - range.idlePitch) * t,
          std::clamp(range.idleVolume + (range.topVolume - range.idleVolume) * t, 0.0f, 1.0f)};
}

void EngineNote::drive(EngineVoice& engine, const std::shared_ptr<AudioClip>& clip, float volume,
                       const SpatialMix& place, float speed, float dt) const {
  const EngineSoundMix target = engineSoundAt(speed, range());
  if (!engine.started) {
    engine.mix = target;
    engine.started = true;
  } else {
    // Closes 1 - e^-3, about 95 % of a steady gap, in `response` seconds at any frame rate; 0
    // jumps straight there.
    const float k = response > 0.0f ? 1.0f - std::exp(-dt * 3.0f / response) : 1.0f;
    engine.mix.pitch += (target.pitch - engine.mix.pitch) * k;
    engine.mix.volume += (target.volume - engine.mix.volume) * k;
  }
  AudioSystem* system = world().service<AudioSystem>();
  if (!system || !clip) return;
  const float gain = std::clamp(volume, 0.0f, 1.0f) * engine.mix.volume * place.gain;
  if (place.gain <= 0.0f) {
    silence(engine);
  } else if (!system->isActive(engine.voice)) {
    VoiceParams params;
    params.loop = true;
    params.volume = gain;
    params.stereo = place.stereo;
    params.pitch = engine.mix.pitch;
    engine.voice = system->play(clip, params);
  } else {
    system->setMix(engine.voice, gain, place.stereo);
    system->setPitch(engine.voice, engine.mix.pitch);
  }
}

void EngineNote::silence(EngineVoice& engine) const {
  if (AudioSystem* system = world().service<AudioSystem>()) system->stop(engine.voice);
  // Back to the empty handle an engine begins with, so the next audible drive() plays a new voice.
  engine.voice = {};
}

void EngineNote::reflect(ClassBuilder<EngineNote>& c) {
  c.name("EngineNote")
      .base<Component>()
      .field("idleSpeed", &EngineNote::idleSpeed)
      .field("topSpeed", &EngineNote::topSpeed)
      .field("idlePitch", &EngineNote::idlePitch)
      .field("topPitch", &EngineNote::topPitch)
      .field("idleVolume", &EngineNote::idleVolume)
      .field("topVolume", &EngineNote::topVolume)
      .field("response", &EngineNote::response);
}

}  // namespace dq::kit
