#pragma once
// The process-wide game objects a script reaches by name, and the asset kinds of our content.

#include <filesystem>

namespace dq {
class AssetLibrary;
}

namespace dq::host {

class GameHost;

/// "Manager", "GameManager1.Instance" and "PT07GamePlay.gamePlayScript".
void registerGameGlobals(GameHost& host);
/// Every asset kind content files name (prefabs, and what the platform pieces add).
void registerContentAssets(AssetLibrary& assets, const std::filesystem::path& contentDir);

}  // namespace dq::host
