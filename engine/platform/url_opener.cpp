/*
 * Checks an address, then hands it to a spawned program, to SDL or to an in-memory list. Each
 * open() calls acceptable() before passing the address on, logs the outcome and returns whether
 * the hand-over worked, not whether a page loaded. makePlatformUrlOpener() chooses between the
 * first two at compile time.
 */
#include "engine/platform/url_opener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/scene/world.h"

extern char** environ;

namespace dq {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

UrlOpener& urlOpenerOf(World& world) { return world.services().obtain<UrlOpener, RecordingUrlOpener>(); }

bool UrlOpener::acceptable(std::string_view address) {
  if (!startsWith(address, "https://") && !startsWith(address, "http://") && !startsWith(address, "market://"))
    return false;
  // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed, and so
  // refused as a blank.
  for (const char ch : address)
    if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) return false;
  return address.size() < 2048;
}

bool DesktopUrlOpener::open(std::string_view address) {
  // A string_view need not end in a null, which the C string in argv must.
  const std::string url(address);
  if (!acceptable(url)) {
    Log::warning("UrlOpener: not an address we open: '" + url + "'");
    return false;
  }
  std::string program = program_;
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not through errno, so strerror() gets rc.
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::warning("UrlOpener: cannot start " + program_ + ": " + std::strerror(rc));
    return false;
  }
  lastChild_ = pid;
  Log::info("UrlOpener: " + program_ + " " + url);
  // The browser may take its time (or stay in the foreground); the game must not wait for it.
  std::thread([pid] {
    // Only the pid is captured, by value, so this detached thread may outlive the opener.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool SdlUrlOpener::open(std::string_view address) {
  const std::string url(address);
  if (!acceptable(url)) {
    Log::warning("UrlOpener: not an address we open: '" + url + "'");
    return false;
  }
#if SDL_VERSION_ATLEAST(2, 0, 14)
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::warning("UrlOpener: SDL_OpenURL refused " + url + ": " + SDL_GetError());
    return false;
  }
  Log::info("UrlOpener: SDL_OpenURL " + url);
  return true;
#else
  Log::warning("UrlOpener: this SDL cannot open " + url);
  return false;
#endif
}

bool RecordingUrlOpener::open(std::string_view address) {
  if (!acceptable(address)) {
    Log::warning("UrlOpener: not an address we open: '" + std::string(address) + "'");
    return false;
  }
  // Stores its own copy, so the entry outlives the caller's view.
  opened.emplace_back(address);
  Log::info("UrlOpener: recorded " + std::string(address));
  return true;
}

std::unique_ptr<UrlOpener> makePlatformUrlOpener() {
#ifdef __ANDROID__
  return std::make_unique<SdlUrlOpener>();
#else
  return std::make_unique<DesktopUrlOpener>();
#endif
}

}  // namespace dq
