/*
 * Averages real frame times over back-to-back windows and drops Auto from High to Low after the
 * first window whose mean exceeds the budget. From then on addFrame returns early until setMode is
 * called again.
 */
#include "engine/render/quality_governor.h"

namespace dq {

void QualityGovernor::setMode(QualityMode mode) {
  mode_ = mode;
  quality_ = mode == QualityMode::Low ? RenderQuality::Low : RenderQuality::High;
  droppedAt_ = 0.0;
  restart();
}

void QualityGovernor::restart() {
  settled_ = 0.0;
  sum_ = 0.0;
  frames_ = 0;
}

bool QualityGovernor::addFrame(double seconds) {
  if (mode_ != QualityMode::Auto || quality_ == RenderQuality::Low) return false;
  if (!(seconds >= 0.0) || seconds > kHitch) {  // also NaN
    restart();
    return false;
  }
  if (settled_ < kSettle) {
    // The frame that completes the settling time is itself left out.
    settled_ += seconds;
    return false;
  }
  sum_ += seconds;
  ++frames_;
  if (sum_ < kWindow) return false;
  const double mean = sum_ / frames_;
  sum_ = 0.0;
  frames_ = 0;
  if (mean <= kBudget) return false;
  quality_ = RenderQuality::Low;
  droppedAt_ = mean;
  return true;
}

}  // namespace dq
