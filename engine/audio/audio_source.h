#pragma once
// A sound player on a scene object: one clip with its settings, played on a mixer channel.

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

/// Plays `clip`. The play state is kept here, on the audio clocks of dq::Audio, so isPlaying()
/// answers the same with a real device, the dummy driver or no device at all: a source plays from
/// Play() until Stop(), or until the clip's length has played for a clip that does not loop; a
/// paused source is not playing. Disabling or destroying the object stops the sound.
class AudioSource : public Component {
 public:
  static constexpr float kDefaultMinDistance = 1.0f;    ///< scene units of full volume
  static constexpr float kDefaultMaxDistance = 100.0f;  ///< scene units where it falls silent

  ~AudioSource() override;

  // ---- settings (reflected) ----
  std::shared_ptr<AudioClip> clip;  ///< what Play() plays
  bool loop = false;                ///< repeat until stopped; read when Play() starts
  bool playOnAwake = true;          ///< Play() each time the object becomes active and enabled
  bool spatial = false;             ///< louder near the listener and panned left/right
  float minDistance = kDefaultMinDistance;  ///< full volume up to here (spatial only)
  float maxDistance = kDefaultMaxDistance;  ///< silent from here on (spatial only)
  bool ignorePause = false;  ///< keeps playing under Audio::setPaused (interface sounds)

  /// Volume 0..1 (clamped), applied at once to the playing sound.
  float volume() const { return volume_; }
  void setVolume(float volume);
  /// Playback speed (kMinPitch..kMaxPitch, clamped; 1 as recorded), applied at once to a playing
  /// looping sound (an engine's note following its speed); a sound that does not loop takes it
  /// when Play() starts it.
  float pitch() const { return pitch_; }
  void setPitch(float pitch);

  // ---- playing ----
  void Play();     ///< starts `clip` from the beginning (restarts if already playing)
  void Stop();     ///< stops the clip and this source's one-shots
  void Pause();    ///< holds the clip where it is; isPlaying() turns false
  void UnPause();  ///< continues a paused clip
  /// True from Play() until Stop() or the end of a clip that does not loop; false while paused.
  bool isPlaying() const;
  bool isPaused() const { return playing_ && paused_; }
  /// Seconds into the clip (wraps for a looping clip).
  float playbackTime() const;
  /// Plays `oneShot` once on its own channel at volume × `volumeScale`, over whatever plays now;
  /// Stop() and disabling stop it too. It does not change isPlaying().
  void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

  /// Plays `clip` once at `position` (world space) of `world`, attenuated by the distance to its
  /// listener and panned; it belongs to no object and stops when the scene is unloaded.
  static void playClipAtPoint(World& world, const std::shared_ptr<AudioClip>& clip, glm::vec3 position,
                              float volume = 1.0f, float minDistance = kDefaultMinDistance,
                              float maxDistance = kDefaultMaxDistance);

  /// Mixer channel of the clip's sound, -1 when none (silent, stopped, dropped); for tests.
  int mixerChannel() const;
  /// The clip's voice on the mixer; for tests and tools.
  Voice voice() const { return voice_; }

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;  ///< follows the listener for spatial sources; forgets ended sounds

  static void reflect(ClassBuilder<AudioSource>& c);

 private:
  double clock() const;
  double played() const;
  void updateMix();
  SpatialMix currentMix() const;
  void stopVoices();

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  bool playLoop_ = false;          // `loop` when Play() started
  bool playIgnoresPause_ = false;  // `ignorePause` when Play() started: picks the clock
  float playLength_ = 0.0f;        // clip length when Play() started
  double playedBefore_ = 0.0;      // seconds played before the last resume
  double resumedAt_ = 0.0;         // clock reading at the last start or resume
  Voice voice_;
  std::vector<Voice> oneShots_;
};

}  // namespace dq
