// The one read of content files, through SDL_RWops: plain files on the desktop, and on Android the
// app package's assets (SDL_RWFromFile looks there for relative paths), which no std::ifstream
// can open.

#include <SDL_rwops.h>

#include <filesystem>
#include <memory>

#include "engine/content/content_reader.h"

namespace dq {
namespace {

struct RwCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using Rw = std::unique_ptr<SDL_RWops, RwCloser>;

Rw openContent(const std::string& path) {
#ifndef __ANDROID__
  // A folder opens too, and reports a size far beyond any file: only regular files are read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
#endif
  return Rw(SDL_RWFromFile(path.c_str(), "rb"));
}

}  // namespace

bool readContentFile(const std::string& path, std::string& text) {
  Rw rw = openContent(path);
  if (!rw) return false;
  // One read of the whole file: a character at a time costs milliseconds on a large scene.
  const Sint64 size = SDL_RWsize(rw.get());
  if (size < 0) return false;
  text.resize(size_t(size));
  size_t done = 0;
  while (done < text.size()) {
    const size_t got = SDL_RWread(rw.get(), text.data() + done, 1, text.size() - done);
    if (got == 0) return false;
    done += got;
  }
  return true;
}

bool contentFileExists(const std::string& path) { return openContent(path) != nullptr; }

}  // namespace dq
