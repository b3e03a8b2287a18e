/*
 * Applies a signed amount to the stored balance by reading it, clamping the sum in 64 bits and
 * writing it back.
 */
#include "game/core/money.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/pref_store.h"
#include "game/core/pref_keys.h"

namespace game {

std::int32_t saturatedBalance(std::int32_t balance, std::int64_t change) {
  using Limits = std::numeric_limits<std::int32_t>;
  // Clamp the change first: int32 + clamped change always fits in int64.
  const std::int64_t step = std::clamp<std::int64_t>(change, -(std::int64_t(1) << 32), std::int64_t(1) << 32);
  // A balance of 2147483600 plus 100 is 2147483700 in int64, which clamps to 2147483647.
  return std::int32_t(std::clamp<std::int64_t>(std::int64_t(balance) + step, Limits::min(), Limits::max()));
}

std::int32_t changeBalance(dq::PrefStore& prefs, std::int64_t change) {
  const std::int32_t now = saturatedBalance(prefs.getInt(kPoints, 0), change);
  prefs.setInt(kPoints, now);
  return now;
}

}  // namespace game
