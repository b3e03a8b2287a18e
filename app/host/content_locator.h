#pragma once
// Where the game's content folder is. An installed game has it at ../share/deepquad/content from
// its binary; a build tree or an unpacked folder has content/ beside the binary or above it; a
// developer build may also fall back to the source tree it was built from. --content wins.

#include <filesystem>
#include <string>
#include <vector>

namespace dq::host {

struct ContentSearch {
  std::filesystem::path found;               ///< empty when nothing was found
  std::vector<std::filesystem::path> tried;  ///< every place looked in, in order
  /// "no content folder (scenes/scenes.json) in: A, B, C; give one with --content DIR"
  std::string error() const;
};

/// True when `dir` holds a scene list (scenes/scenes.json).
bool isContentDir(const std::filesystem::path& dir);

/// Looks for content: `flag` alone when not empty; else `exeDir`/../share/deepquad/content, then
/// content/ in `exeDir` and each folder above it, then `developerDir` when not empty.
ContentSearch findContent(const std::string& flag, const std::filesystem::path& exeDir,
                          const std::filesystem::path& developerDir);

/// The folder of the running executable (SDL_GetBasePath), or empty when SDL cannot tell.
std::filesystem::path executableDir();

}  // namespace dq::host
