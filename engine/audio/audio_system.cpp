#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace dq {
namespace {

AudioSystem* gInstance = nullptr;
uint64_t gDeviceGeneration = 0;
uint64_t gNextTicket = 1;  // process-wide, so voices of an old device never match a new one

std::string driverLabel() {
  const char* hint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  return hint && *hint ? hint : "default";
}

int mixerVolume(float volume) {
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Uint8 panByte(float gain) {
  return Uint8(std::lround(std::clamp(gain, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

AudioSystem* AudioSystem::instance() {
  return gInstance;
}

uint64_t AudioSystem::deviceGeneration() {
  return gDeviceGeneration;
}

AudioSystem::AudioSystem(AudioSettings settings) : settings_(std::move(settings)) {
  assert(!gInstance && "only one AudioSystem at a time; destroy the old one first");
  gInstance = this;

  const std::string firstDriver = driverLabel();
  std::string firstError;
  if (tryOpen(firstError)) {
    open_ = true;
  } else if (!settings_.fallbackDriver.empty()) {
    // The environment variable outranks a normal hint, so the fallback needs the override level.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, settings_.fallbackDriver.c_str(),
                            SDL_HINT_OVERRIDE);
    forcedDriver_ = true;
    std::string secondError;
    if (tryOpen(secondError)) {
      open_ = true;
      Log::warning("Audio: could not open sound with the " + firstDriver + " driver (" +
                   firstError + "); using the " + settings_.fallbackDriver + " driver");
    } else {
      SDL_ResetHint(SDL_HINT_AUDIODRIVER);
      forcedDriver_ = false;
      Log::warning("Audio: could not open sound with the " + firstDriver + " driver (" +
                   firstError + ") nor the " + settings_.fallbackDriver + " driver (" +
                   secondError + "); running silent");
    }
  } else {
    Log::warning("Audio: could not open sound with the " + firstDriver + " driver (" + firstError +
                 "); running silent");
  }
  if (!open_) return;

  const int allocated = Mix_AllocateChannels(std::max(1, settings_.mixerChannels));
  channels_.resize(size_t(std::max(0, allocated)));
  for (int c = 0; c < allocated; ++c) Mix_Volume(c, MIX_MAX_VOLUME);
  const char* driver = SDL_GetCurrentAudioDriver();
  driverName_ = driver ? driver : "";
  ++gDeviceGeneration;
}

AudioSystem::~AudioSystem() {
  if (open_) {
    Mix_HaltChannel(-1);
    channels_.clear();  // frees clips that only a voice still held, while their device is open
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Samples loaded for this device no longer fit the next one.
    ++gDeviceGeneration;
  }
  if (forcedDriver_) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  gInstance = nullptr;
}

bool AudioSystem::tryOpen(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(settings_.frequency, MIX_DEFAULT_FORMAT, settings_.outputChannels,
                    settings_.bufferSamples) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

bool AudioSystem::isHeldByPause(const Channel& ch) {
  return ch.ownPause || Audio::isFocusPaused() || (ch.followsPause && Audio::isPaused());
}

const AudioSystem::Channel* AudioSystem::owned(Voice voice) const {
  if (!open_ || voice.channel < 0 || voice.channel >= channelCount()) return nullptr;
  const Channel& ch = channels_[size_t(voice.channel)];
  if (ch.ticket != voice.ticket || !Mix_Playing(voice.channel)) return nullptr;
  return &ch;
}

Voice AudioSystem::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  Mix_Chunk* chunk = open_ && clip ? clip->chunk() : nullptr;
  if (!chunk) return {};
  int free = -1;
  for (int c = 0; c < channelCount() && free < 0; ++c)
    if (!Mix_Playing(c)) free = c;
  if (free < 0) {
    if (!warnedBusy_) {
      warnedBusy_ = true;
      Log::warning("Audio: all " + std::to_string(channelCount()) +
                   " channels are busy; a sound was dropped");
    }
    return {};
  }
  Channel& ch = channels_[size_t(free)];
  ch = Channel{gNextTicket++,       std::move(clip),    params.volume,
               params.followsPause, params.startPaused, params.sceneBound};

  // Volume and panning are set before the start so the first mixed block already has them; a
  // voice that starts held begins at volume 0 and gets its volume once it is paused.
  const bool held = isHeldByPause(ch);
  Mix_Volume(free, held ? 0 : mixerVolume(ch.volume * Audio::masterVolume()));
  Mix_SetPanning(free, panByte(params.stereo.left), panByte(params.stereo.right));
  if (Mix_PlayChannel(free, chunk, params.loop ? -1 : 0) < 0) {
    ch = Channel{};
    return {};
  }
  if (held) {
    Mix_Pause(free);
    applyVolume(free);
  }
  return {free, ch.ticket};
}

void AudioSystem::stop(Voice voice) {
  if (!owned(voice)) return;
  Mix_HaltChannel(voice.channel);
  channels_[size_t(voice.channel)].clip.reset();
}

void AudioSystem::setPaused(Voice voice, bool paused) {
  if (!owned(voice)) return;
  channels_[size_t(voice.channel)].ownPause = paused;
  applyPause(voice.channel);
}

void AudioSystem::setMix(Voice voice, float volume, StereoGains stereo) {
  if (!owned(voice)) return;
  channels_[size_t(voice.channel)].volume = volume;
  applyVolume(voice.channel);
  Mix_SetPanning(voice.channel, panByte(stereo.left), panByte(stereo.right));
}

bool AudioSystem::isActive(Voice voice) const {
  return owned(voice) != nullptr;
}

bool AudioSystem::isHeld(Voice voice) const {
  return owned(voice) && Mix_Paused(voice.channel);
}

void AudioSystem::stopAll() {
  if (open_) Mix_HaltChannel(-1);
}

void AudioSystem::applyPause(int channel) {
  if (isHeldByPause(channels_[size_t(channel)]))
    Mix_Pause(channel);
  else
    Mix_Resume(channel);
}

void AudioSystem::applyVolume(int channel) {
  Mix_Volume(channel, mixerVolume(channels_[size_t(channel)].volume * Audio::masterVolume()));
}

void AudioSystem::applyPauseState() {
  if (!open_) return;
  for (int c = 0; c < channelCount(); ++c)
    if (Mix_Playing(c)) applyPause(c);
}

void AudioSystem::applyVolumes() {
  if (!open_) return;
  for (int c = 0; c < channelCount(); ++c)
    if (Mix_Playing(c)) applyVolume(c);
}

void AudioSystem::sceneUnloaded() {
  if (!open_) return;
  for (int c = 0; c < channelCount(); ++c)
    if (channels_[size_t(c)].sceneBound && Mix_Playing(c)) Mix_HaltChannel(c);
}

}  // namespace dq
