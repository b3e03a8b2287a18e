/*
 * Keeps a running due time and returns how long to wait for it; the caller does the sleeping.
 */
#include "engine/platform/frame_pacer.h"

namespace dq {

double FramePacer::waitBefore(double now) {
  if (!active()) return 0.0;
  if (!started_ || now > due_ + interval_) {
    started_ = true;
    due_ = now + interval_;
    return 0.0;
  }
  const double wait = now < due_ ? due_ - now : 0.0;
  due_ += interval_;
  return wait;
}

}  // namespace dq
