/*
 * Ties a component's enabled time to its hold on the shared music, passing its own address to
 * Music as the holder.
 */
#include "engine/audio/music_player.h"

#include <algorithm>

#include "engine/audio/music.h"

namespace dq {

MusicPlayer::~MusicPlayer() {
  Music::release(this);
}

void MusicPlayer::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // Otherwise the level is only stored, and the next Play() hands it over.
  if (Music::holder() == this) Music::setLevel(volume_);
}

void MusicPlayer::Play() {
  if (!isActiveAndEnabled()) return;
  Music::play(music, volume_, this);
}

void MusicPlayer::Stop() {
  Music::stop(this);
}

// Compares pieces, so assigning a different `music` turns this false while the old piece still
// sounds.
bool MusicPlayer::isPlaying() const {
  const auto current = Music::current();
  return Music::holder() == this && current && music && current->samePiece(*music);
}

void MusicPlayer::onEnable() {
  if (playOnEnable && music) Play();
}

void MusicPlayer::onDisable() {
  Music::release(this);
}

void MusicPlayer::reflect(ClassBuilder<MusicPlayer>& c) {
  c.name("MusicPlayer")
      .base<Component>()
      .field("music", &MusicPlayer::music)
      .field("playOnEnable", &MusicPlayer::playOnEnable)
      .property("volume", &MusicPlayer::volume, &MusicPlayer::setVolume)
      .property("isPlaying", &MusicPlayer::isPlaying)
      .method("Play", &MusicPlayer::Play)
      .method("Stop", &MusicPlayer::Stop);
}

}  // namespace dq
