#pragma once
// The analytics service: named events, kept in memory and appended to a JSON-lines file.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dq {

/// One recorded event.
struct AnalyticsEvent {
  double t = 0.0;    ///< real seconds since start when it was sent (see AnalyticsService::now)
  std::string name;  ///< as sent, unchanged
};

/// Accepts named events (no parameters). Every event is kept in memory for queries and, while a
/// file is open, appended to it as one line `{"t": <seconds>, "name": "<event>"}`. Knows nothing
/// of the game: event names are composed by the caller. Main thread only.
class AnalyticsService {
 public:
  /// The file name the host uses inside the data folder.
  static constexpr const char* kFileName = "analytics.jsonl";

  // The host makes one and provides it to its World; game code reaches it there
  // (world.services().obtain<AnalyticsService>(): a World without the host's records in memory).

  AnalyticsService();
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;  // deleted on purpose: one owner of the file
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  /// Appends events to `file` from now on (created if absent; earlier lines are kept). If it cannot
  /// be opened, logs one warning naming it, returns false and records in memory only.
  bool open(const std::filesystem::path& file);
  /// Stops writing to the file (events sent later are kept in memory only).
  void close();
  /// The open file, empty when recording in memory only.
  const std::filesystem::path& file() const { return file_; }
  /// Tests only: closes the file, forgets every event and restores the default clock.
  void reset();

  /// Records one event named `name` (any text; it is escaped for the file), stamped now().
  void send(std::string_view name);
  /// The same, stamped `seconds` (the World's realtimeSinceStartup: reproducible under a
  /// headless host with a fixed delta) unless a test set a clock, which wins.
  void send(std::string_view name, double seconds);

  /// Events equal to `name` since start (or the last reset).
  [[nodiscard]] int count(std::string_view name) const;
  /// The last event, or nullptr if none. Valid until the next send or reset.
  [[nodiscard]] const AnalyticsEvent* last() const;
  /// Every event since start, oldest first. Valid until the next send or reset.
  [[nodiscard]] const std::vector<AnalyticsEvent>& events() const { return events_; }

  /// Seconds stamped on an event sent without a time: the clock a test set, else seconds of the
  /// steady clock since the service was created.
  [[nodiscard]] double now() const;
  /// Replaces the clock (tests); an empty function restores the default.
  void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

  /// The file line for one event, without the newline: `{"t": 1.25, "name": "level_started_a_1"}`.
  [[nodiscard]] static std::string formatLine(const AnalyticsEvent& event);

 private:
  void record(std::string_view name, double seconds);

  std::vector<AnalyticsEvent> events_;
  std::filesystem::path file_;
  std::ofstream out_;
  std::function<double()> clock_;
  double startSeconds_ = 0.0;  // steady clock reading at creation
};

}  // namespace dq
