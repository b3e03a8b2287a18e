#pragma once
// The one piece of music the game plays at a time, on the mixer's music channel.

#include <memory>

#include "engine/audio/music_track.h"

namespace dq {

/// Static like Audio: the piece, its holder and its volume are kept whether or not a device is
/// open, so a silent run and a test see the same choices. A MusicPlayer asks for its piece when
/// it is enabled and lets go when it is disabled or destroyed; a piece nobody holds at the end of
/// a frame stops. So across a scene load, where the old scene's player lets go before the new
/// scene's player asks, the same piece plays on without a break and another piece replaces it.
///
/// Volume: volume() (set by the game, from its own setting) × the holder's level × the master
/// volume. Music follows the focus pause, not the game pause: the menu's music plays on under a
/// paused level.
class Music {
 public:
  /// Plays `track` looping for `holder` at `level` 0..1; keeps it going if the same piece plays.
  /// A null or silent track plays silence.
  static void play(std::shared_ptr<const MusicTrack> track, float level, const void* holder);
  /// `holder` lets go of the music (nothing happens if another holds it); it stops at the end of
  /// the frame unless someone asks for it again by then.
  static void release(const void* holder);
  /// Stops the music at once if `holder` holds it.
  static void stop(const void* holder);
  /// Stops the music if nobody holds it (the AudioSystem calls it at the end of each frame).
  static void settle();

  /// The piece playing (or that would play with a device), nullptr for none.
  static std::shared_ptr<const MusicTrack> current();
  static const void* holder();
  /// The game's music volume 0..1 (clamped), applied at once.
  static void setVolume(float volume);
  static float volume();
  /// The holder's level 0..1 (clamped), applied at once.
  static void setLevel(float level);
  static float level();
  /// What the mixer is given: volume × level × master volume.
  static float effectiveVolume();

  /// Starts the current piece on a device that has just opened (the AudioSystem calls it).
  static void deviceOpened();
  /// No piece, no holder, volume and level 1; for tests.
  static void reset();
};

}  // namespace dq
