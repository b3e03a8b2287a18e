/*
 * Reads the stored level once at start, chooses a piece by its parity and hands it to the
 * MusicPlayer on the same object.
 */
#include "game/level/level_music.h"

#include "engine/audio/music_player.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/stored_choice.h"

namespace game {

void LevelMusic::start() {
  dq::MusicPlayer* player = gameObject().getComponent<dq::MusicPlayer>();
  if (!player) {
    dq::Log::warning("LevelMusic on '" + gameObject().name() + "' has no MusicPlayer beside it");
    return;
  }
  // The piece is assigned before Play. Level 3 leaves remainder 1 and gets oddLevels; level 4 gets
  // evenLevels.
  player->music = pieceFor(storedLevel(world().prefs(), Report::Quiet));
  player->Play();
}

void LevelMusic::reflect(dq::ClassBuilder<LevelMusic>& c) {
  c.name("LevelMusic")
      .base<dq::Component>()
      .field("oddLevels", &LevelMusic::oddLevels)
      .field("evenLevels", &LevelMusic::evenLevels);
}

}  // namespace game
