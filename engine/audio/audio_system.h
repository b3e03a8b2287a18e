#pragma once
// The sound device: opens SDL audio and SDL_mixer, owns the mixer channels and plays voices on
// them. Game code plays sound through AudioSource; this class is what the host creates.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/music_track.h"
#include "engine/audio/spatial_mix.h"
#include "engine/scene/world.h"

struct _Mix_Music;
typedef struct _Mix_Music Mix_Music;

namespace dq {

/// How the device is opened; the defaults suit the game.
struct AudioSettings {
  int frequency = 44100;     ///< output sample rate, Hz
  int outputChannels = 2;    ///< 2: stereo (panning needs it)
  int bufferSamples = 1024;  ///< device buffer in sample frames; 1024 is about 23 ms at 44100 Hz
  /// The same on SDL's silent "dummy" driver: closing a device waits two buffers for its thread
  /// to drain, and nobody hears the dummy one, so its buffer is short (256: about 6 ms).
  int dummyBufferSamples = 256;
  int mixerChannels = 32;    ///< sounds that can play at once; a sound beyond that is dropped
  std::string fallbackDriver = "dummy";  ///< SDL driver tried when the default fails; empty: none
};

/// One sound playing on a mixer channel. The ticket tells it apart from whatever plays on the same
/// channel later, so a stale voice never stops someone else's sound. Cheap to copy.
struct Voice {
  int channel = -1;
  uint64_t ticket = 0;
  bool valid() const { return channel >= 0; }
};

/// How to start a voice.
struct VoiceParams {
  bool loop = false;         ///< repeat until stopped
  float volume = 1.0f;       ///< 0..1 before the master volume
  StereoGains stereo;        ///< left/right gains
  bool followsPause = true;  ///< held by Audio::setPaused (false: interface sounds)
  bool startPaused = false;  ///< start held by the voice's own pause
  bool sceneBound = false;   ///< stopped when a scene is unloaded (one-shots at a point)
  /// Playback speed (0.25..4, 1: as recorded); higher is faster and higher in pitch. A looping
  /// voice can change it while it plays (engines); a voice that does not loop keeps the clip's
  /// length, so a raised pitch ends in silence and a lowered one is cut off.
  float pitch = 1.0f;
};

/// Lowest and highest playback speed of a voice.
inline constexpr float kMinPitch = 0.25f;
inline constexpr float kMaxPitch = 4.0f;

/// At most one at a time; the host owns it and adds it to the World. If the default driver fails
/// it quits SDL audio, forces `fallbackDriver` and tries again; if that fails too it runs silent
/// (every voice call does nothing) after one warning. The host must leave SDL's audio subsystem
/// to this class (do not pass SDL_INIT_AUDIO to SDL_Init), or the fallback cannot switch drivers.
class AudioSystem final : public Subsystem {
 public:
  explicit AudioSystem(AudioSettings settings = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;  // deleted on purpose: it owns the process's one device
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The open AudioSystem of the process, or nullptr (then every source is silent but keeps its
  /// state). The device is one per process, so the process-wide volume, pause and music calls
  /// (Audio, Music) and clip loading reach it here; components reach it through their World.
  static AudioSystem* instance();

  /// Joins `world`: its frame steps this AudioSystem, and its components find it through
  /// world.service<AudioSystem>() until it goes.
  void attachTo(World& world);

  /// True when a device is open; false when running silent.
  bool isOpen() const { return open_; }
  /// SDL driver in use ("dummy", "alsa", "disk", ...); empty when silent.
  const std::string& driverName() const { return driverName_; }
  /// Mixer channels allocated (0 when silent).
  int channelCount() const { return int(channels_.size()); }
  /// Changes every time a device opens; clips reload their samples when it differs from theirs.
  static uint64_t deviceGeneration();

  // ---- voices (AudioSource uses these; game code uses AudioSource) ----
  /// Starts `clip` on a free channel, which keeps the clip alive while it may still play. An
  /// invalid voice when silent, when the clip has no samples or when every channel is busy.
  Voice play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params);
  /// Stops the voice if it is still the one on its channel.
  void stop(Voice voice);
  /// The voice's own pause (the global and focus pauses combine with it).
  void setPaused(Voice voice, bool paused);
  /// Volume 0..1 (before the master volume) and left/right gains of a playing voice.
  void setMix(Voice voice, float volume, StereoGains stereo);
  /// Playback speed of a playing voice (clamped to kMinPitch..kMaxPitch); takes effect with the
  /// next mixed block. Only voices that loop or started with a pitch other than 1 can change it.
  void setPitch(Voice voice, float pitch);
  /// True while the voice is on its channel (playing or held).
  bool isActive(Voice voice) const;
  /// True while the voice's channel is held by any pause; for tests and tools.
  bool isHeld(Voice voice) const;
  /// Stops every voice.
  void stopAll();

  /// Re-applies the pauses to every channel (Audio calls it when a pause changes).
  void applyPauseState();
  /// Re-applies every channel's volume (Audio calls it when the master volume changes).
  void applyVolumes();

  // ---- music (Music uses these; game code uses MusicPlayer) ----
  /// Streams `track` looping on the music channel at Music::effectiveVolume(), replacing what
  /// played; nullptr or a silent track stops the music. A file the mixer refuses gives one warning
  /// and silence.
  void playMusic(const std::shared_ptr<const MusicTrack>& track);
  /// Re-applies Music::effectiveVolume() to the music channel.
  void applyMusicVolume();
  /// True while a piece streams on the music channel (held by the focus pause or not).
  bool isMusicActive() const { return music_ != nullptr; }

  void sceneUnloaded() override;  ///< stops the one-shots placed in the old scene
  void endFrame() override;       ///< stops music that no player holds any more

 private:
  struct Resampler;  // the pitch effect's state, read by the mixer's thread
  struct Channel {
    uint64_t ticket = 0;
    std::shared_ptr<const AudioClip> clip;  // freeing a clip's samples would cut its sound
    float volume = 1.0f;
    bool followsPause = true;
    bool ownPause = false;
    bool sceneBound = false;
    std::shared_ptr<Resampler> resampler;  // only on voices that may change pitch
  };
  bool tryOpen(std::string& error);
  const Channel* owned(Voice voice) const;
  static bool isHeldByPause(const Channel& ch);  // its own, the focus or (if it follows) the game pause
  void applyPause(int channel);
  void applyVolume(int channel);

  AudioSettings settings_;
  bool open_ = false;
  bool forcedDriver_ = false;  // we set the driver hint and clear it again on close
  bool warnedBusy_ = false;
  std::string driverName_;
  int deviceFormat_ = 0;
  int deviceChannels_ = 0;
  std::vector<Channel> channels_;
  struct MusicDeleter {
    void operator()(Mix_Music* music) const;
  };
  std::string musicBytes_;  // the file music_ streams from (declared first: it goes after music_)
  std::unique_ptr<Mix_Music, MusicDeleter> music_;  // the piece streaming now
  ServiceTable::Provision<AudioSystem> provision_;
};

}  // namespace dq
