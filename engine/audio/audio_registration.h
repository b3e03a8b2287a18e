#pragma once
// Hooks that make sound reachable from content files: the component classes and the "sound" kind.

#include <filesystem>

namespace dq {

class AssetLibrary;

/// Adds AudioSource and AudioListener to ClassRegistry::global().
void registerAudioComponents();

/// Registers the "sound" kind: the asset "gunshot" is contentDir/sounds/gunshot.wav. A missing or
/// broken file resolves to a silent clip (one warning naming the file), never to a load error.
void registerAudioAssets(AssetLibrary& library, const std::filesystem::path& contentDir);

}  // namespace dq
