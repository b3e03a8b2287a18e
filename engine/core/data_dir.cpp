#include "engine/core/data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __ANDROID__
#include <SDL_filesystem.h>  // on Android dq_core links SDL2 (docs/android.md)
#endif

namespace dq {
namespace {

constexpr const char* kAppFolder = "deepquad";

std::optional<std::string> envValue(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

std::filesystem::path homeDir() {
  if (auto home = envValue("HOME")) return *home;
  // A service or a stripped environment may have no HOME; the account still has a home folder.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return found->pw_dir;
  }
  // Nothing better is known: keep the data next to where the game was started.
  return std::filesystem::path(".");
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::filesystem::path resolveDataDir(const std::optional<std::string>& override) {
  if (override && !override->empty()) return *override;
#ifdef __ANDROID__
  // The app's own internal storage (/data/data/<package>/files/...): there is no XDG there.
  if (char* pref = SDL_GetPrefPath("deepquad", kAppFolder)) {
    std::filesystem::path dir(pref);
    SDL_free(pref);
    return dir;
  }
#endif
  // Relative values of XDG_DATA_HOME are invalid by the base-directory rules and are ignored.
  if (auto xdg = envValue("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / kAppFolder;
  }
  return homeDir() / ".local" / "share" / kAppFolder;
}

bool ensureDataDir(const std::filesystem::path& dir, std::string* error) {
  if (dir.empty()) {
    setError(error, "Data folder path is empty");
    return false;
  }
  // Walk up to the first folder that exists, then create the missing ones top-down, each 0700.
  std::vector<std::filesystem::path> missing;
  std::filesystem::path at = dir.lexically_normal();
  if (!at.has_filename() && at.has_parent_path()) at = at.parent_path();  // "a/b/" -> "a/b"
  while (!at.empty()) {
    struct stat st {};
    if (::stat(at.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        setError(error, "Data folder " + at.string() + " exists but is not a folder");
        return false;
      }
      break;
    }
    if (errno != ENOENT) {
      setError(error, "Data folder " + at.string() + " cannot be checked: " + std::strerror(errno));
      return false;
    }
    missing.push_back(at);
    std::filesystem::path parent = at.parent_path();
    if (parent == at) break;
    at = parent;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;  // made by someone else meanwhile; checked below
      setError(error,
               "Data folder " + it->string() + " cannot be created: " + std::strerror(errno));
      return false;
    }
    // mkdir's mode passes through the umask; the folder must still be exactly 0700.
    ::chmod(it->c_str(), 0700);
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    setError(error, "Data folder " + dir.string() + " is not a folder");
    return false;
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    setError(error, "Data folder " + dir.string() + " is not writable: " + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace dq
