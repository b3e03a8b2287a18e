#pragma once
// Puts a piece of music on for the scene it lives in.

#include <memory>

#include "engine/audio/music_track.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

/// Asks Music for `music` when it is enabled (with playOnEnable) or on Play(), and lets go when
/// it is disabled or destroyed. A scene whose player names the piece already playing keeps it
/// going across the load; a scene with another piece replaces it; a scene without a player ends
/// the music at the end of the frame that loaded it.
class MusicPlayer : public Component {
 public:
  ~MusicPlayer() override;

  std::shared_ptr<MusicTrack> music;  ///< what Play() plays (asset kind "music")
  bool playOnEnable = true;           ///< Play() each time the object becomes active and enabled

  /// This piece's level 0..1 (clamped) under the game's music volume; applied at once while it
  /// holds the music.
  float volume() const { return volume_; }
  void setVolume(float volume);

  void Play();  ///< plays `music` (keeps it going if it is already the piece playing)
  void Stop();  ///< stops the music at once if this player holds it
  /// True while this player holds the music and its piece is the one playing.
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(ClassBuilder<MusicPlayer>& c);

 private:
  float volume_ = 1.0f;
};

}  // namespace dq
