/*
 * Sends log lines to stderr, an optional file and registered listeners, with the shared LogState
 * guarded by one mutex. The level calls all end in write, which does its output under the lock and
 * calls the listeners after releasing it. openFile and write both rotate a file that has grown
 * past its limit. LogCapture is itself a listener, registered for exactly its own lifetime.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>

#ifdef __ANDROID__
#include <SDL_log.h>  // on Android dq_core links SDL2 (docs/android.md)
#endif

namespace dq {
namespace {

struct LogState {
  std::mutex mutex;  // the game is single-threaded; the lock only protects tools that log from threads
  FILE* file = nullptr;
  std::string path;       // of the open file
  long written = 0;       // bytes in it
  long rotateBytes = Log::kRotateBytes;
  bool echo = true;
  int nextId = 1;
  std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& state() {
  static LogState s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

// "2026-05-01 14:03:07.250 " in local time.
void writeTime(FILE* f) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  // strftime has no milliseconds, so they are taken from the epoch count and padded to three
  // digits: 7 prints as .007.
  const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::fprintf(f, "%s.%03ld ", text, ms);
}

// Moves the full file aside (replacing the previous one) and opens a new one; under the lock.
void rotate(LogState& s) {
  if (s.file) std::fclose(s.file);
  std::error_code ec;
  std::filesystem::rename(s.path, Log::previousFile(s.path), ec);
  // If the rename failed, appending keeps the old lines where "w" would erase them. The next write
  // measures the real size again, so a file still over the limit is rotated again then.
  s.file = std::fopen(s.path.c_str(), ec ? "a" : "w");
  s.written = 0;
}

}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
  LogState& s = state();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    // A string_view need not end in a null character, so the length is passed along.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
    if (s.file) {
      writeTime(s.file);
      std::fprintf(s.file, "%s%.*s\n", prefix(level), int(line.size()), line.data());
      // Flushing each line keeps what was logged before a crash of the process.
      std::fflush(s.file);
      s.written = std::ftell(s.file);
      // Checked after the write, so a line is never split between two files, though the file may
      // pass the limit by its last line.
      if (s.written > s.rotateBytes) rotate(s);
    }
#ifdef __ANDROID__
    // SDL_Log goes to logcat there: adb logcat -s SDL/APP
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION,
                   level == LogLevel::Error     ? SDL_LOG_PRIORITY_ERROR
                   : level == LogLevel::Warning ? SDL_LOG_PRIORITY_WARN
                                                : SDL_LOG_PRIORITY_INFO,
                   "%.*s", int(line.size()), line.data());
#endif
    // The listeners are copied and called without the lock, because the mutex is not recursive:
    // one that logs, or adds or removes a listener, would otherwise deadlock.
    listeners.reserve(s.listeners.size());
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
  }
  for (auto& l : listeners) l(level, line);
}

bool Log::openFile(const std::string& path, long rotateBytes) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.path = path;
  s.rotateBytes = rotateBytes;
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  // With an empty path having no file is the success case; with any other it means fopen failed,
  // and the earlier file is closed by then.
  if (!s.file) return path.empty();
  // The starting position in append mode varies between systems; seeking to the end makes ftell
  // give the existing size.
  std::fseek(s.file, 0, SEEK_END);
  s.written = std::ftell(s.file);
  if (s.written > s.rotateBytes) rotate(s);  // a long run before this one filled it
  return s.file != nullptr;
}

void Log::closeFile() { openFile(""); }

std::string Log::previousFile(const std::string& path) {
  const std::filesystem::path p(path);
  // Only the last extension is split off: "a.b.txt" becomes "a.b.1.txt", and "log" becomes
  // "log.1".
  return (p.parent_path() / (p.stem().string() + ".1" + p.extension().string())).string();
}

void Log::setEchoToStderr(bool on) {
  std::lock_guard lock(state().mutex);
  state().echo = on;
}

int Log::addListener(Listener listener) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::removeListener(int id) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

LogCapture::LogCapture() {
  id_ = Log::addListener([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

// The listener holds a pointer to this object, so it is removed before lines_ is destroyed.
LogCapture::~LogCapture() { Log::removeListener(id_); }

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

int LogCapture::count(std::string_view text) const {
  return int(std::count_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.text == text; }));
}

bool LogCapture::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](auto& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace dq
