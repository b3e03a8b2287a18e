/*
 * Maps 32-bit draws onto whole-number ranges, mostly through below, which may take several draws
 * for one result.
 */
#include "engine/core/random_stream.h"

namespace dq {

uint32_t RandomStream::below(uint32_t bound) {
  uint64_t m = uint64_t(next()) * bound;
  uint32_t low = uint32_t(m);
  if (low < bound) {
    // For bound 6 the threshold is 4: rejecting low values 0 to 3 leaves each result equally many
    // draws.
    const uint32_t threshold = uint32_t(-bound) % bound;  // 2^32 mod bound
    while (low < threshold) {
      m = uint64_t(next()) * bound;
      low = uint32_t(m);
    }
  }
  return uint32_t(m >> 32);
}

int RandomStream::rangeInt(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1u;
  if (span > 0xffffffffu) return int(int64_t(lo) + int64_t(next()));  // the whole int range
  return int(int64_t(lo) + int64_t(below(uint32_t(span))));
}

size_t RandomStream::index(size_t count) {
  if (count == 0) return 0;
  return size_t(below(uint32_t(count)));
}

}  // namespace dq
