#pragma once
// The game's one way of reporting what the player does: named analytics events, mirrored into the
// debug log.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

/// Static operations only. Each one sends one event to dq::AnalyticsService::instance() and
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
  static void logLevelStarted(Text level, Text levelNo);
  /// Sends "level_started_" + L + "_" + levelNo (L: level with blanks as "_"); `world` is unused.
  static void logLevelStarted(Text world, Text level, Text levelNo);
  /// Sends "level_failed_" + L + "_" + levelNo.
  static void logLevelFailed(Text level, Text levelNo);
  /// Sends "level_failed_" + L + "_" + levelNo and logs `world` in a second line.
  static void logLevelFailed(Text world, Text level, Text levelNo);
  /// Sends "level_completed_" + L + "_" + levelNo.
  static void logLevelCompleted(Text level, Text levelNo);
  /// Sends "level_completed_" + L + "_" + levelNo; `world` is unused.
  static void logLevelCompleted(Text world, Text level, Text levelNo);
  /// Sends `eventName` with blanks as "_".
  static void logDesignEvent(Text eventName);
  /// Sends "Open_" + level, unchanged (push-message handler).
  static void logNotificationOpened(Text level);

  /// The consent dialog's answer: re-read from "ConsentValue" (default 0) while the cached value
  /// is below 2, so 0 and 1 are read on every call. Without a World or store it reads as 0.
  static int32_t getConsentValue();

  /// Cached answer of the consent dialog; -1 until first read.
  static inline int32_t ConsentValue = -1;

  /// Tests only: forgets the cached consent value (back to -1).
  static void resetForTests() { ConsentValue = -1; }
};

}  // namespace game
