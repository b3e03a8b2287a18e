#pragma once
// Picks the level's theme for the MusicPlayer beside it.

#include <memory>

#include "engine/audio/music_track.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// Needs a MusicPlayer on its object (with playOnEnable off). When it starts it reads the level
/// being played ("CurrentLevel") and plays `oddLevels` for levels 1, 3, 5, 7, 9 (the calm, deep
/// theme) and `evenLevels` for 2, 4, 6, 8, 10 (the driving theme), so the music changes with
/// each level and a replay of the same level keeps its piece going.
class LevelMusic : public dq::Component {
 public:
  std::shared_ptr<dq::MusicTrack> oddLevels;
  std::shared_ptr<dq::MusicTrack> evenLevels;

  /// The piece for `level` (1..10).
  const std::shared_ptr<dq::MusicTrack>& pieceFor(int level) const {
    return level % 2 == 1 ? oddLevels : evenLevels;
  }

  void start() override;

  static void reflect(dq::ClassBuilder<LevelMusic>& c);
};

}  // namespace game
