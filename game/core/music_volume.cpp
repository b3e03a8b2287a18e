/*
 * Copies the manager's volume to the music at start; if Instance returns null during quit, the
 * volume stays as it is.
 */
#include "game/core/music_volume.h"

#include "engine/audio/music.h"
#include "game/core/game_manager1.h"

namespace game {

void MusicVolume::start() {
  if (GameManager1* manager = GameManager1::Instance(world())) dq::Music::setVolume(manager->Volume());
}

void MusicVolume::reflect(dq::ClassBuilder<MusicVolume>& c) {
  c.name("MusicVolume").base<dq::Component>();
}

}  // namespace game
