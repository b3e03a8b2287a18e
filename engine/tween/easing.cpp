/*
 * Turns clamped progress into an eased fraction by closed formulas, keeping no state between
 * calls.
 */
#include "engine/tween/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dq {
namespace {
constexpr float kBack = 1.70158f;  // the usual back overshoot: about 10 %
}

float ease(Ease curve, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (curve) {
    case Ease::Linear: return t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutElastic: {
      // The formula misses the end slightly: at t = 1 it gives 1 + 0.5 / 1024, about 1.0005, so
      // both ends are returned exactly.
      if (t == 0.0f || t == 1.0f) return t;
      constexpr float period = 0.3f;
      constexpr float shift = period / 4.0f;
      return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * (2.0f * std::numbers::pi_v<float>) / period) + 1.0f;
    }
  }
  return t;
}

}  // namespace dq
