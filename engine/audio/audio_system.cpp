/*
 * Opens the process's SDL audio device, starts clips on free mixer channels and streams one
 * looping piece of music. play() records a ticket, clip, volume and pause flags per channel, and
 * later calls on a Voice pass through owned(), which rejects voices that ended or were replaced.
 * Stored volumes and pause flags are recombined with the state in Audio whenever either side
 * changes. Mixing runs on SDL's own thread, so sounds are halted before the memory they read is
 * released.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/content/content_reader.h"
#include "engine/core/log.h"

namespace dq {
namespace {

AudioSystem* gInstance = nullptr;
// Rises on both open and close: 0 before any device, 1 while the first is open, 2 after it closes.
uint64_t gDeviceGeneration = 0;
// Starts at 1 because 0 is the ticket of a default Voice and of an empty Channel.
uint64_t gNextTicket = 1;  // process-wide, so voices of an old device never match a new one

// An unset or empty hint gives "default". tryOpen() compares the result with "dummy", so this is
// more than text for the log.
std::string driverLabel() {
  const char* hint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  return hint && *hint ? hint : "default";
}

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 gives 64. The clamp matters because Mix_Volume() treats
// a negative value as a query and changes nothing.
int mixerVolume(float volume) {
  return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Uint8 panByte(float gain) {
  return Uint8(std::lround(std::clamp(gain, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

/// Plays a chunk at a variable speed as a mixer effect: the channel plays the chunk as usual (so
/// it keeps its volume, panning, pause and end), and the effect, run first on every block,
/// replaces the block with the chunk read at its own position and speed, interpolated linearly.
/// Runs on the mixer's thread; only the speed is written from the main thread.
struct AudioSystem::Resampler {
  // Borrowed from the clip's chunk; the `clip` in the same Channel keeps it alive.
  const Sint16* samples = nullptr;
  size_t frames = 0;
  int channels = 2;
  bool loop = false;
  double position = 0.0;  // in frames; the mixer's thread only
  // Relaxed access is enough, as no other data is published together with the speed.
  std::atomic<float> pitch{1.0f};

  static void process(int, void* stream, int bytes, void* self) {
    static_cast<Resampler*>(self)->fill(static_cast<Sint16*>(stream), bytes);
  }

  // Steps through the chunk in frames. At position 10.25, a is 10, b is 11 and t is 0.25, so the
  // output is a quarter of the way from frame 10 to frame 11.
  void fill(Sint16* out, int bytes) {
    const int count = bytes / int(sizeof(Sint16)) / channels;
    const double step = double(pitch.load(std::memory_order_relaxed));
    for (int i = 0; i < count; ++i) {
      if (position >= double(frames)) {
        // The block already holds the chunk's unshifted samples, so the rest must be zeroed, not
        // left alone. At pitch 2 a 1000-frame clip reaches this after 500 output frames.
        if (!loop || frames == 0) {
          std::memset(out + size_t(i) * size_t(channels), 0,
                      size_t(count - i) * size_t(channels) * sizeof(Sint16));
          return;
        }
        // Keeps the overshoot so the loop stays in time: with 1000 frames, 1000.5 becomes 0.5, not
        // 0.
        position = std::fmod(position, double(frames));
      }
      const size_t a = size_t(position);
      // The last frame blends into the first when looping, which avoids a step at the seam;
      // otherwise it blends with itself.
      const size_t b = a + 1 < frames ? a + 1 : (loop ? 0 : a);
      const float t = float(position - double(a));
      for (int c = 0; c < channels; ++c) {
        const float va = samples[a * size_t(channels) + size_t(c)];
        const float vb = samples[b * size_t(channels) + size_t(c)];
        out[size_t(i) * size_t(channels) + size_t(c)] = Sint16(std::lround(va + (vb - va) * t));
      }
      position += step;
    }
  }
};

AudioSystem* AudioSystem::instance() {
  return gInstance;
}

void AudioSystem::attachTo(World& world) {
  world.addSubsystem(this);
  provision_ = world.services().provideWhileAlive(this);
}

uint64_t AudioSystem::deviceGeneration() {
  return gDeviceGeneration;
}

AudioSystem::AudioSystem(AudioSettings settings) : settings_(std::move(settings)) {
  assert(!gInstance && "only one AudioSystem at a time; destroy the old one first");
  gInstance = this;

  // Read before the override hint replaces it, so the warnings name the driver that failed first.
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

  // The mixer may grant fewer channels than asked, so channels_ takes its size from the result and
  // its indices match channel numbers.
  const int allocated = Mix_AllocateChannels(std::max(1, settings_.mixerChannels));
  channels_.resize(size_t(std::max(0, allocated)));
  for (int c = 0; c < allocated; ++c) Mix_Volume(c, MIX_MAX_VOLUME);
  Uint16 format = 0;
  // The opened device decides the sample layout; play() needs it to know whether Resampler can
  // read the chunk.
  Mix_QuerySpec(nullptr, &format, &deviceChannels_);
  deviceFormat_ = format;
  const char* driver = SDL_GetCurrentAudioDriver();
  driverName_ = driver ? driver : "";
  ++gDeviceGeneration;
  // Comes last because it calls back through gInstance into playMusic(), which does nothing until
  // open_ is set.
  Music::deviceOpened();
}

AudioSystem::~AudioSystem() {
  if (open_) {
    music_.reset();  // halts the stream before its device goes
    // Ends the effects and chunk reads on the mixer's thread before the next line frees the
    // resamplers and clips.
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

// A failed open undoes its own SDL_InitSubSystem(), so a second attempt initialises audio afresh
// and picks up the changed driver hint.
bool AudioSystem::tryOpen(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  const bool dummy = driverLabel() == "dummy";
  // With the default settings the dummy driver gets min(1024, 256) = 256 frames.
  if (Mix_OpenAudio(settings_.frequency, MIX_DEFAULT_FORMAT, settings_.outputChannels,
                    dummy ? std::min(settings_.bufferSamples, settings_.dummyBufferSamples) : settings_.bufferSamples) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

bool AudioSystem::isHeldByPause(const Channel& ch) {
  return ch.ownPause || Audio::isFocusPaused() || (ch.followsPause && Audio::isPaused());
}

// Gatekeeper for calls on a voice. If channel 3 was reused under ticket 18, a voice {3, 17} gives
// nullptr. A paused channel still counts as playing to Mix_Playing(), so held voices stay owned.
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
  // Takes the lowest idle channel; paused ones count as busy.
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
  // Overwriting the record releases the clip and resampler of the sound that last used this
  // channel.
  ch = Channel{gNextTicket++,       std::move(clip),    params.volume,
               params.followsPause, params.startPaused, params.sceneBound, nullptr};

  // Volume and panning are set before the start so the first mixed block already has them; a
  // voice that starts held begins at volume 0 and gets its volume once it is paused.
  const bool held = isHeldByPause(ch);
  Mix_Volume(free, held ? 0 : mixerVolume(ch.volume * Audio::masterVolume()));
  // The pitch effect goes first, so the panning works on its samples.
  if ((params.loop || params.pitch != 1.0f) && deviceFormat_ == AUDIO_S16SYS &&
      deviceChannels_ > 0) {
    // fill() handles only 16-bit native samples; with another device format the voice plays at its
    // recorded speed and setPitch() has no effect.
    auto r = std::make_shared<Resampler>();
    r->samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    r->channels = deviceChannels_;
    // Bytes to frames: 176400 bytes of 16-bit stereo are 176400 / (2 × 2) = 44100 frames.
    r->frames = chunk->alen / (sizeof(Sint16) * size_t(deviceChannels_));
    r->loop = params.loop;
    r->pitch = std::clamp(params.pitch, kMinPitch, kMaxPitch);
    Mix_SetPanning(free, 255, 255);  // drops a panning effect left from before
    if (Mix_RegisterEffect(free, &Resampler::process, nullptr, r.get()) != 0) ch.resampler = r;
  }
  Mix_SetPanning(free, panByte(params.stereo.left), panByte(params.stereo.right));
  if (Mix_PlayChannel(free, chunk, params.loop ? -1 : 0) < 0) {
    // Without this the next sound on the channel would inherit the pitch and panning effects.
    Mix_UnregisterAllEffects(free);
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
  // Halt first: dropping the clip may free the samples the channel is reading.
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
  // Kept without the master volume, so applyVolumes() can recompute the product when the master
  // changes.
  channels_[size_t(voice.channel)].volume = volume;
  applyVolume(voice.channel);
  Mix_SetPanning(voice.channel, panByte(stereo.left), panByte(stereo.right));
}

void AudioSystem::setPitch(Voice voice, float pitch) {
  if (!owned(voice)) return;
  if (Resampler* r = channels_[size_t(voice.channel)].resampler.get())
    r->pitch.store(std::clamp(pitch, kMinPitch, kMaxPitch), std::memory_order_relaxed);
}

bool AudioSystem::isActive(Voice voice) const {
  return owned(voice) != nullptr;
}

bool AudioSystem::isHeld(Voice voice) const {
  return owned(voice) && Mix_Paused(voice.channel);
}

// Leaves the channel records in place; owned() rejects their voices because the channels no longer
// play. Music is not touched.
void AudioSystem::stopAll() {
  if (open_) Mix_HaltChannel(-1);
}

// Weighs all pause causes afresh, so lifting a voice's own pause during a game pause leaves it
// held if it follows that pause.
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
  if (music_) {
    if (Audio::isFocusPaused())
      Mix_PauseMusic();
    else
      Mix_ResumeMusic();
  }
  for (int c = 0; c < channelCount(); ++c)
    if (Mix_Playing(c)) applyPause(c);
}

void AudioSystem::applyVolumes() {
  if (!open_) return;
  applyMusicVolume();
  for (int c = 0; c < channelCount(); ++c)
    if (Mix_Playing(c)) applyVolume(c);
}

// Runs whenever music_ is reset, so the stream halts before it is freed.
void AudioSystem::MusicDeleter::operator()(Mix_Music* music) const {
  Mix_HaltMusic();
  Mix_FreeMusic(music);
}

void AudioSystem::playMusic(const std::shared_ptr<const MusicTrack>& track) {
  if (!open_) return;
  // Must precede any change to musicBytes_, which the old stream may still be reading. A track
  // refused earlier then ends in silence without a second warning.
  music_.reset();
  if (!track || track->isSilent() || track->refused()) return;
  // The stream reads its compressed bytes while it plays: they stay in memory until it stops.
  musicBytes_.clear();
  SDL_RWops* rw = readContentFile(track->file().string(), musicBytes_)
                      ? SDL_RWFromConstMem(musicBytes_.data(), int(musicBytes_.size()))
                      : nullptr;
  // Gives the warning below a fitting reason, since Mix_GetError() reads SDL's error text.
  if (!rw) SDL_SetError("cannot read the file");
  // The 1 hands `rw` to the mixer, which closes it.
  Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music) {
    track->markRefused();
    Log::warning("Audio: could not play music '" + track->file().string() + "' (" +
                 Mix_GetError() + "); playing silence");
    return;
  }
  music_.reset(music);
  Mix_VolumeMusic(mixerVolume(Music::effectiveVolume()));
  if (Mix_PlayMusic(music, -1) != 0) {
    track->markRefused();
    Log::warning("Audio: could not play music '" + track->file().string() + "' (" +
                 Mix_GetError() + "); playing silence");
    music_.reset();
    return;
  }
  // A piece started while the focus is away must begin held.
  if (Audio::isFocusPaused()) Mix_PauseMusic();
}

void AudioSystem::applyMusicVolume() {
  if (open_ && music_) Mix_VolumeMusic(mixerVolume(Music::effectiveVolume()));
}

void AudioSystem::endFrame() {
  Music::settle();
}

// Voices started without sceneBound play on; stopping them is left to whoever holds the Voice.
void AudioSystem::sceneUnloaded() {
  if (!open_) return;
  for (int c = 0; c < channelCount(); ++c)
    if (channels_[size_t(c)].sceneBound && Mix_Playing(c)) Mix_HaltChannel(c);
}

}  // namespace dq
