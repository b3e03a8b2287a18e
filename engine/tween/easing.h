#pragma once
// Easing curves: progress t in [0, 1] to an eased fraction (1 at t = 1; may overshoot between).

namespace dq {

enum class Ease { Linear, OutBack, InBack, OutElastic };

/// Eased fraction of `t` (clamped to [0, 1]).
float ease(Ease curve, float t);

}  // namespace dq
