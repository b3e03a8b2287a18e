#include "engine/core/log.h"

#include <algorithm>
#include <mutex>

namespace dq {
namespace {

struct LogState {
  std::mutex mutex;  // the game is single-threaded; the lock only protects tools that log from threads
  FILE* file = nullptr;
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

}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
  LogState& s = state();
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", prefix(level), int(line.size()), line.data());
      std::fflush(s.file);
    }
    listeners.reserve(s.listeners.size());
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
  }
  for (auto& l : listeners) l(level, line);
}

bool Log::openFile(const std::string& path) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  return path.empty() || s.file != nullptr;
}

void Log::closeFile() { openFile(""); }

void Log::setEchoToStderr(bool on) {
  std::lock_guard lock(state().mutex);
  state().echo = on;
}

int Log::addListener(Listener listener) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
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
