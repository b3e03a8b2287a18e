#pragma once
// Keeps presented frames to a steady rate where the display does not (no vsync): each frame is
// due one interval after the one before; a frame that comes early waits, one that comes more than
// an interval late starts the schedule again instead of hurrying to catch up.

namespace dq {

class FramePacer {
 public:
  /// `rate` frames per second; 0 or less: no pacing.
  explicit FramePacer(double rate = 0.0) { setRate(rate); }
  void setRate(double rate) { interval_ = rate > 0.0 ? 1.0 / rate : 0.0; }
  bool active() const { return interval_ > 0.0; }
  /// Seconds to wait before presenting a frame that is ready at `now` (seconds on any steady
  /// clock); books that frame's slot.
  double waitBefore(double now);

 private:
  double interval_ = 0.0;
  double due_ = 0.0;  // when the next frame may be shown
  bool started_ = false;
};

}  // namespace dq
