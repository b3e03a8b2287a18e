/*
 * Plays one main voice plus overlapping one-shots, and works out the main clip's progress from the
 * audio clocks instead of asking the mixer. Play copies the loop, pause and length settings it
 * starts with, so isPlaying and playbackTime also work in a world without an AudioSystem. Where
 * that service exists, it receives the matching voice commands. lateUpdate retires finished clips
 * and refreshes the spatial mix, and disabling or destroying the source stops its voices.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {

AudioSource::~AudioSource() {
  stopVoices();
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  updateMix();
}

// The pitch is stored either way; with no active main voice, it takes effect at the next Play.
void AudioSource::setPitch(float pitch) {
  pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
  AudioSystem* system = world().service<AudioSystem>();
  if (system && system->isActive(voice_)) system->setPitch(voice_, pitch_);
}

// Uses the copy made by Play, so changing ignorePause during playback cannot switch clocks and
// spoil the difference from resumedAt_.
double AudioSource::clock() const {
  return playIgnoresPause_ ? Audio::interfaceAudioTime() : Audio::gameAudioTime();
}

// Started at 10 and paused at 13, playedBefore_ is 3. Resumed at 20, the result at 21 is 3 + 1 =
// 4.
double AudioSource::played() const {
  return playedBefore_ + (paused_ ? 0.0 : clock() - resumedAt_);
}

SpatialMix AudioSource::currentMix() const {
  if (!spatial) return {};
  return AudioListener::mixAt(world(), transform().position(), minDistance, maxDistance);
}

void AudioSource::Play() {
  // This cuts off running one-shots too. The flags are cleared before the check below, so Play
  // without a clip or on a disabled source leaves it stopped.
  stopVoices();
  playing_ = false;
  paused_ = false;
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  playLoop_ = loop;
  // Must be set before clock() is read below, since it selects the clock.
  playIgnoresPause_ = ignorePause;
  playLength_ = clip->length();
  playedBefore_ = 0.0;
  resumedAt_ = clock();
  if (AudioSystem* system = world().service<AudioSystem>()) {
    const SpatialMix mix = currentMix();
    VoiceParams params;
    params.loop = playLoop_;
    params.volume = volume_ * mix.gain;
    params.stereo = mix.stereo;
    params.followsPause = !ignorePause;
    params.pitch = pitch_;
    voice_ = system->play(clip, params);
  }
}

void AudioSource::Stop() {
  stopVoices();
  playing_ = false;
  paused_ = false;
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Read before paused_ is set, because played() leaves out the current stretch once the source is
  // paused.
  playedBefore_ = played();
  paused_ = true;
  if (AudioSystem* system = world().service<AudioSystem>()) system->setPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  resumedAt_ = clock();
  if (AudioSystem* system = world().service<AudioSystem>()) system->setPaused(voice_, false);
}

// A clip of length 0 never counts as playing unless it loops, since 0 < 0 is false.
bool AudioSource::isPlaying() const {
  return playing_ && !paused_ && (playLoop_ || played() < double(playLength_));
}

float AudioSource::playbackTime() const {
  if (!playing_) return 0.0f;
  const double t = played();
  // Also keeps fmod from dividing by zero. At 2.5 s into a 1 s clip, a looping source reports 0.5
  // and any other reports 1.
  if (playLength_ <= 0.0f) return 0.0f;
  return float(playLoop_ ? std::fmod(t, double(playLength_)) : std::min(t, double(playLength_)));
}

// Leaves playing_ alone, so isPlaying does not reflect one-shots. Their volume and stereo are
// fixed here, as updateMix touches only the main voice.
void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  AudioSystem* system = world().service<AudioSystem>();
  if (!oneShot || !system || !isActiveAndEnabled()) return;
  const SpatialMix mix = currentMix();
  VoiceParams params;
  params.volume = volume_ * std::clamp(volumeScale, 0.0f, 1.0f) * mix.gain;
  params.stereo = mix.stereo;
  params.followsPause = !ignorePause;
  const Voice v = system->play(oneShot, params);
  if (!v.valid()) return;
  // Finished voices are dropped here as well as in lateUpdate, so the list stays short when many
  // shots are fired within one frame.
  std::erase_if(oneShots_, [&](const Voice& o) { return !system->isActive(o); });
  oneShots_.push_back(v);
}

// The voice belongs to no source, so no Stop reaches it, and its mix is not updated if the
// listener moves.
void AudioSource::playClipAtPoint(World& world, const std::shared_ptr<AudioClip>& clip, glm::vec3 position,
                                  float volume, float minDistance, float maxDistance) {
  AudioSystem* system = world.service<AudioSystem>();
  if (!clip || !system) return;
  const SpatialMix mix = AudioListener::mixAt(world, position, minDistance, maxDistance);
  if (mix.gain <= 0.0f) return;  // out of earshot: keep the channel free
  VoiceParams params;
  params.volume = std::clamp(volume, 0.0f, 1.0f) * mix.gain;
  params.stereo = mix.stereo;
  params.sceneBound = true;
  system->play(clip, params);
}

int AudioSource::mixerChannel() const {
  AudioSystem* system = world().service<AudioSystem>();
  return system && system->isActive(voice_) ? voice_.channel : -1;
}

void AudioSource::updateMix() {
  AudioSystem* system = world().service<AudioSystem>();
  if (!system || !system->isActive(voice_)) return;
  const SpatialMix mix = currentMix();
  system->setMix(voice_, volume_ * mix.gain, mix.stereo);
}

void AudioSource::stopVoices() {
  if (AudioSystem* system = world().service<AudioSystem>()) {
    system->stop(voice_);
    for (const Voice& v : oneShots_) system->stop(v);
  }
  voice_ = {};
  oneShots_.clear();
}

// Re-enabling starts the clip from the beginning, since onDisable has stopped it.
void AudioSource::onEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() {
  Stop();
}

void AudioSource::lateUpdate() {
  // The voice is kept: stopping or disabling still halts whatever tail the mixer has left.
  if (playing_ && !playLoop_ && !paused_ && played() >= double(playLength_)) playing_ = false;
  if (spatial && playing_) updateMix();
  if (!oneShots_.empty()) {
    AudioSystem* system = world().service<AudioSystem>();
    // Without an AudioSystem every handle is dropped, as none can still be active.
    std::erase_if(oneShots_, [&](const Voice& v) { return !system || !system->isActive(v); });
  }
}

// volume and pitch are bound through their setters, so values set by name are clamped and reach a
// playing voice. isPlaying has no setter.
void AudioSource::reflect(ClassBuilder<AudioSource>& c) {
  c.name("AudioSource")
      .base<Component>()
      .field("clip", &AudioSource::clip)
      .property("volume", &AudioSource::volume, &AudioSource::setVolume)
      .property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatial", &AudioSource::spatial)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("ignorePause", &AudioSource::ignorePause)
      .property("isPlaying", &AudioSource::isPlaying)
      .method("Play", &AudioSource::Play)
      .method("Stop", &AudioSource::Stop)
      .method("Pause", &AudioSource::Pause)
      .method("UnPause", &AudioSource::UnPause);
}

}  // namespace dq
