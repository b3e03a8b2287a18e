#pragma once
// The random numbers of one World: a Mersenne twister (its output is fixed by the C++ standard)
// with distributions written here, because the standard library's distributions differ between
// implementations. A seed therefore gives the same draws on every platform and compiler, and a
// run of the game depends only on its seed and its input, not on what ran before it.

#include <cstddef>
#include <cstdint>
#include <random>

namespace dq {

class RandomStream {
 public:
  /// The seed a World starts with when the host names none (`--seed`).
  static constexpr uint32_t kDefaultSeed = 20240611u;

  explicit RandomStream(uint32_t seed = kDefaultSeed) { reseed(seed); }

  /// Starts the stream again from `seed`.
  void reseed(uint32_t seed) {
    seed_ = seed;
    engine_.seed(seed);
  }
  uint32_t seed() const { return seed_; }

  /// 32 random bits.
  uint32_t next() { return uint32_t(engine_()); }
  /// Uniform whole number in [lo, hi] (both ends included); lo when hi < lo.
  int rangeInt(int lo, int hi);
  /// Uniform in [0, count); 0 when count is 0.
  size_t index(size_t count);
  /// Uniform in [0, 1), 24 bits.
  float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
  /// Uniform in [lo, hi).
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

 private:
  /// Uniform in [0, bound) without bias (multiply and reject), bound > 0.
  uint32_t below(uint32_t bound);

  std::mt19937 engine_;
  uint32_t seed_ = kDefaultSeed;
};

}  // namespace dq
