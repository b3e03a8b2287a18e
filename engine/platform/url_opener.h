#pragma once
// Opening a web address in the device's browser or store: one small seam, so the desktop, the
// Android build and the tests each plug in their own way of doing it.
//
//   dq::urlOpenerOf(world()).open(address);   // address taken from content, never typed in
//
// The host provides its opener to the World it runs (a recorder headless, the platform's in a
// window).

#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace dq {

class World;

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  /// Hands `address` to the browser. False (with one warning line) when the address is not one we
  /// open or the platform refused it. Never blocks on the browser.
  virtual bool open(std::string_view address) = 0;

  /// Only http(s) and store ("market:") addresses, without blanks or control characters: an address
  /// is always one argument of a program, never something a shell would split or read.
  static bool acceptable(std::string_view address);
};

/// Desktop: starts `xdg-open` (or the program given) with the address as its one argument, through
/// posix_spawnp (no shell). A waiter thread reaps the child, so it never lingers as a zombie.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool open(std::string_view address) override;
  /// The process id of the last child started, 0 before any (tests).
  pid_t lastChild() const { return lastChild_; }

 private:
  std::string program_;
  pid_t lastChild_ = 0;
};

/// Android (and any SDL 2.0.14+ build that wants it): SDL_OpenURL.
class SdlUrlOpener final : public UrlOpener {
 public:
  bool open(std::string_view address) override;
};

/// Keeps the addresses instead of opening them (headless runs and tests), with one log line each:
/// "UrlOpener: recorded <address>".
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool open(std::string_view address) override;
  std::vector<std::string> opened;
};

/// The opener of `world`: the one provided, else a recorder the World keeps (and provides from then
/// on), so nothing is opened where nobody said how.
UrlOpener& urlOpenerOf(World& world);

/// The platform's own opener: SDL_OpenURL on Android, xdg-open elsewhere.
std::unique_ptr<UrlOpener> makePlatformUrlOpener();

}  // namespace dq
