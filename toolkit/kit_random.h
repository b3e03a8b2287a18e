#pragma once
// A small deterministic random source for spread, shells and AI choices, so runs repeat exactly.

#include <cstdint>

namespace dq::kit {

/// xorshift32; a fixed seed per user keeps scripted runs identical from run to run.
class KitRandom {
 public:
  explicit KitRandom(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  /// Uniform in [0, 1).
  float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
  /// Uniform in [lo, hi).
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
  /// Uniform whole number in [0, count).
  int index(int count) { return count > 0 ? int(next() % uint32_t(count)) : 0; }

 private:
  uint32_t state_;
};

}  // namespace dq::kit
