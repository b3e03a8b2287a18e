#pragma once
// Where the game keeps its files on this device (preferences, logs).

#include <filesystem>
#include <optional>
#include <string>

namespace dq {

/// The data folder: `override` when given and non-empty, else $XDG_DATA_HOME/deepquad (only when
/// that variable is set to an absolute path), else $HOME/.local/share/deepquad (the account's home
/// from the user database when HOME is unset or empty). Touches nothing on disk.
std::filesystem::path resolveDataDir(const std::optional<std::string>& override);

/// Makes sure `dir` exists as a writable folder, creating it and any missing parents. Folders it
/// creates get mode 0700 (the data is the player's own); existing ones are left as they are.
/// On failure returns false and, if `error` is not null, a one-line reason naming the folder.
bool ensureDataDir(const std::filesystem::path& dir, std::string* error);

}  // namespace dq
