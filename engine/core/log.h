#pragma once
// Debug log: info, warning and error lines to stderr, to a log file, and to in-memory listeners.

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dq {

enum class LogLevel { Info, Warning, Error };

/// One process-wide debug log. Lines are plain text; the level is shown only as a prefix on stderr.
class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view line);
  static void warning(std::string_view line);
  static void error(std::string_view line);
  static void write(LogLevel level, std::string_view line);

  /// Past this size the log file is rotated: the full file becomes the previous one (log.txt ->
  /// log.1.txt, replacing an older one) and a new file starts.
  static constexpr long kRotateBytes = 5L * 1024 * 1024;
  /// Also append every line to this file, each after its local date and time ("2026-05-01
  /// 14:03:07.250 "), rotating it past `rotateBytes` (at open and while writing). Empty path:
  /// stop. Returns false if it cannot be opened.
  static bool openFile(const std::string& path, long rotateBytes = kRotateBytes);
  /// Where `path` goes when it is rotated: "dir/log.txt" -> "dir/log.1.txt".
  static std::string previousFile(const std::string& path);
  static void closeFile();
  /// Echo to stderr (on by default; tests turn it off to keep their output short).
  static void setEchoToStderr(bool on);

  /// Adds a listener that sees every line; returns an id for removeListener.
  static int addListener(Listener listener);
  static void removeListener(int id);
};

/// Records every line written while it lives; for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;  // deleted on purpose: the listener points at this
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  int count(std::string_view text) const;  ///< lines equal to text
  bool contains(std::string_view fragment) const;  ///< any line containing fragment
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int id_ = 0;
};

}  // namespace dq
