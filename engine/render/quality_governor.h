#pragma once
// How much the renderer spends on a frame. High draws the sun's shadow map (2048 texels, soft
// edges) and the caustics; Low draws neither. Auto starts at High and steps down to Low once when
// the frames measured over a stretch of play are slower than the budget, and never steps back up:
// a game that flickers between looks is worse than one that stays plain.
//
// No GL here: the host feeds the real frame times, the renderer asks which quality to draw at.

#include <optional>
#include <string_view>

namespace dq {

enum class RenderQuality { Low, High };
/// What the player (or the command line) asked for.
enum class QualityMode { Low, High, Auto };

/// "low", "high", "auto"; nullopt for anything else. Inline: the script parser has no engine.
inline std::optional<QualityMode> parseQualityMode(std::string_view text) {
  if (text == "low") return QualityMode::Low;
  if (text == "high") return QualityMode::High;
  if (text == "auto") return QualityMode::Auto;
  return std::nullopt;
}

class QualityGovernor {
 public:
  /// 45 frames a second is the slowest the game should run at.
  static constexpr double kBudget = 1.0 / 45.0;
  /// Seconds of frames averaged before deciding.
  static constexpr double kWindow = 1.5;
  /// Frames longer than this are hitches (a scene load, a screenshot read back), not the
  /// renderer's pace: they are left out and start the measurement again.
  static constexpr double kHitch = 0.25;
  /// Seconds after the start (or a hitch) that are not measured: first uploads, warming caches.
  static constexpr double kSettle = 0.5;

  explicit QualityGovernor(QualityMode mode = QualityMode::Auto) { setMode(mode); }

  void setMode(QualityMode mode);
  QualityMode mode() const { return mode_; }
  RenderQuality quality() const { return quality_; }

  /// One frame took `seconds` of real time. True on the one frame where Auto steps down.
  bool addFrame(double seconds);
  /// The mean frame time of the window that made Auto step down (0 until it did).
  double droppedAtFrameTime() const { return droppedAt_; }

 private:
  void restart();

  QualityMode mode_ = QualityMode::Auto;
  RenderQuality quality_ = RenderQuality::High;
  double settled_ = 0.0;  // seconds of the settling time seen
  double sum_ = 0.0;      // seconds measured in the current window
  int frames_ = 0;
  double droppedAt_ = 0.0;
};

}  // namespace dq
