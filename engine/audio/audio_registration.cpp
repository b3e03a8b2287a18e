/*
 * Makes the audio components known to the class registry and gives the asset library its loaders
 * for sounds and music.
 */
#include "engine/audio/audio_registration.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_player.h"
#include "engine/audio/music_track.h"
#include "engine/content/asset_library.h"
#include "engine/reflect/class_info.h"

namespace dq {

void registerAudioComponents() {
  ClassRegistry::global().add<AudioSource>();
  ClassRegistry::global().add<AudioListener>();
  ClassRegistry::global().add<MusicPlayer>();
}

void registerAudioAssets(AssetLibrary& library, const std::filesystem::path& contentDir) {
  // The loader holds its own copy of contentDir, so it can run after this call returns. The error
  // string stays unused because loadClip answers a bad file with a silent clip.
  library.registerKind(
      "sound", [contentDir](const std::string& name, std::string&) -> std::shared_ptr<Asset> {
        return loadClip(contentDir, name);
      });
  library.registerKind(
      "music", [contentDir](const std::string& name, std::string&) -> std::shared_ptr<Asset> {
        return loadMusic(contentDir, name);
      });
}

}  // namespace dq
