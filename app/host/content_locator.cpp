#include "app/host/content_locator.h"

#include <SDL.h>

namespace dq::host {

std::string ContentSearch::error() const {
  std::string text = "no content folder (scenes/scenes.json) in: ";
  for (size_t i = 0; i < tried.size(); ++i) text += (i ? ", " : "") + tried[i].string();
  return text + "; give one with --content DIR";
}

bool isContentDir(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "scenes" / "scenes.json", ec);
}

ContentSearch findContent(const std::string& flag, const std::filesystem::path& exeDir,
                          const std::filesystem::path& developerDir) {
  ContentSearch search;
  auto look = [&search](const std::filesystem::path& dir) {
    search.tried.push_back(dir);
    if (isContentDir(dir)) search.found = dir;
    return !search.found.empty();
  };
  if (!flag.empty()) {
    look(flag);
    return search;
  }
#ifdef __ANDROID__
  // The package's assets/content/: SDL_RWFromFile reads relative paths from inside the APK, which
  // std::filesystem cannot look into.
  search.tried.push_back("content (the app package's assets)");
  search.found = "content";
  return search;
#endif
  if (!exeDir.empty()) {
    if (look((exeDir / ".." / "share" / "deepquad" / "content").lexically_normal())) return search;
    auto dir = exeDir.lexically_normal();
    if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();  // "a/b/" is "a/b"
    for (;; dir = dir.parent_path()) {
      if (look(dir / "content")) return search;
      if (dir == dir.parent_path()) break;  // the root, or the top of a relative path
    }
  }
  if (!developerDir.empty()) look(developerDir);
  return search;
}

std::filesystem::path executableDir() {
  char* base = SDL_GetBasePath();  // ends with a separator; works before SDL_Init
  if (!base) return {};
  std::filesystem::path dir(base);
  SDL_free(base);
  return dir.parent_path();
}

}  // namespace dq::host
