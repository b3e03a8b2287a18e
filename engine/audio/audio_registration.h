#pragma once
// Hooks that make sound reachable from content files: the component classes and the "sound" kind.

#include <filesystem>

namespace dq {

class AssetLibrary;

/// Adds AudioSource, AudioListener and MusicPlayer to ClassRegistry::global().
void registerAudioComponents();

/// Registers the "sound" kind (the asset "gunshot" is contentDir/sounds/gunshot.wav) and the
/// "music" kind ("menu_theme" is contentDir/music/menu_theme.ogg). A missing or broken file
/// resolves to a silent clip or track (one warning naming the file), never to a load error.
void registerAudioAssets(AssetLibrary& library, const std::filesystem::path& contentDir);

}  // namespace dq
