#pragma once
// The game's one way of reporting what the player does: named analytics events, mirrored into the
// debug log.

#include <cstdint>
#include <optional>
#include <string_view>

namespace dq {
class World;
}

namespace game {

/// Static operations only. Each one sends one event to the analytics service of `world` (the
/// host's; a World without one records in memory), stamped with the World's real time, and
/// writes its log lines; any failure on the way is caught and logged as one line
/// "Analytics: Error in Analytics: <what>", so callers never see one. Main thread only.
///
/// Text arguments are `Text`: std::nullopt is a missing string. The operations that replace
/// blanks in their level text (or event name) treat a missing one as a failure; elsewhere a
/// missing text joins as empty text. Blanks are U+0020 only and become "_".
class CustomAnalytics {
 public:
  /// A text argument that may be missing (std::nullopt). Views must stay valid during the call.
  using Text = std::optional<std::string_view>;

  CustomAnalytics() = delete;

  /// Sends "level_started_" + level + "_" + levelNo with the level text as given (blanks kept).
  static void logLevelStarted(dq::World& world, Text level, Text levelNo);
  /// Sends "level_started_" + L + "_" + levelNo (L: level with blanks as "_"); `worldName` is unused.
  static void logLevelStarted(dq::World& world, Text worldName, Text level, Text levelNo);
  /// Sends "level_failed_" + L + "_" + levelNo.
  static void logLevelFailed(dq::World& world, Text level, Text levelNo);
  /// Sends "level_failed_" + L + "_" + levelNo and logs `worldName` in a second line.
  static void logLevelFailed(dq::World& world, Text worldName, Text level, Text levelNo);
  /// Sends "level_completed_" + L + "_" + levelNo.
  static void logLevelCompleted(dq::World& world, Text level, Text levelNo);
  /// Sends "level_completed_" + L + "_" + levelNo; `worldName` is unused.
  static void logLevelCompleted(dq::World& world, Text worldName, Text level, Text levelNo);
  /// Sends `eventName` with blanks as "_".
  static void logDesignEvent(dq::World& world, Text eventName);
  /// Sends "Open_" + level, unchanged (push-message handler).
  static void logNotificationOpened(dq::World& world, Text level);

  /// The consent dialog's answer: re-read from "ConsentValue" (default 0) while the cached value
  /// is below 2, so 0 and 1 are read on every call. Without a store in `world` it reads as 0.
  static int32_t getConsentValue(const dq::World& world);

  /// Cached answer of the consent dialog; -1 until first read.
  static inline int32_t ConsentValue = -1;

  /// Tests only: forgets the cached consent value (back to -1).
  static void resetForTests() { ConsentValue = -1; }
};

}  // namespace game
