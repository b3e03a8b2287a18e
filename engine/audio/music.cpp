/*
 * Keeps the chosen piece, its holder and two volume factors in one process-wide state, and passes
 * changes to the AudioSystem if there is one. play() sets the holder, release() only clears it,
 * and settle() ends a piece left without one. That gap lets another holder take over the same
 * piece unbroken.
 */
#include "engine/audio/music.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"

namespace dq {
namespace {

struct State {
  std::shared_ptr<const MusicTrack> track;
  // Used only as an identity to compare, not dereferenced here.
  const void* holder = nullptr;
  float volume = 1.0f;
  float level = 1.0f;
};

State& state() {
  static State s;
  return s;
}

void startOnDevice() {
  if (AudioSystem* system = AudioSystem::instance()) system->playMusic(state().track);
}

}  // namespace

void Music::play(std::shared_ptr<const MusicTrack> track, float level, const void* holder) {
  State& s = state();
  s.holder = holder;
  s.level = std::clamp(level, 0.0f, 1.0f);
  // The same piece changes only holder and level, so the stream does not restart.
  const bool same = s.track && track && s.track->samePiece(*track);
  if (!same) {
    s.track = std::move(track);
    startOnDevice();
  }
  if (AudioSystem* system = AudioSystem::instance()) system->applyMusicVolume();
}

void Music::release(const void* holder) {
  if (state().holder == holder) state().holder = nullptr;
}

void Music::stop(const void* holder) {
  State& s = state();
  if (s.holder != holder || !s.track) return;
  // settle() does nothing while a holder is set, so it is cleared first.
  s.holder = nullptr;
  settle();
}

void Music::settle() {
  State& s = state();
  if (s.holder || !s.track) return;
  s.track.reset();
  if (AudioSystem* system = AudioSystem::instance()) system->playMusic(nullptr);
}

std::shared_ptr<const MusicTrack> Music::current() {
  return state().track;
}

const void* Music::holder() {
  return state().holder;
}

void Music::setVolume(float volume) {
  state().volume = std::clamp(volume, 0.0f, 1.0f);
  if (AudioSystem* system = AudioSystem::instance()) system->applyMusicVolume();
}

float Music::volume() {
  return state().volume;
}

void Music::setLevel(float level) {
  state().level = std::clamp(level, 0.0f, 1.0f);
  if (AudioSystem* system = AudioSystem::instance()) system->applyMusicVolume();
}

float Music::level() {
  return state().level;
}

// Volume 0.5 at level 0.5 under master 1 gives 0.25.
float Music::effectiveVolume() {
  return state().volume * state().level * Audio::masterVolume();
}

void Music::deviceOpened() {
  if (state().track) startOnDevice();
}

void Music::reset() {
  State& s = state();
  s.holder = nullptr;
  s.track.reset();
  if (AudioSystem* system = AudioSystem::instance()) system->playMusic(nullptr);
  s.volume = 1.0f;
  s.level = 1.0f;
}

}  // namespace dq
