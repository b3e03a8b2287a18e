/*
 * Clamps each stored number into its table's range, and warns only if clamping changed it and the
 * caller asked for warnings. The store is not rewritten, so a bad value is clamped again on the
 * next read.
 */
#include "game/core/stored_choice.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "game/core/pref_keys.h"

namespace game {

int storedLevel(const dq::PrefStore* prefs, Report report) {
  const int stored = prefs ? prefs->getInt(kCurrentLevel, 0) : 0;
  const int level = std::clamp(stored, 1, kLevelCount);
  if (level != stored && report == Report::Warn)
    dq::Log::warning("CurrentLevel " + std::to_string(stored) + " is outside 1 to " +
                     std::to_string(kLevelCount) + "; playing level " + std::to_string(level));
  return level;
}

int storedVehicle(const dq::PrefStore* prefs, int count, Report report) {
  assert(count > 0 && "storedVehicle needs a non-empty vehicle list; keep the scene's vehicle");
  const int stored = prefs ? prefs->getInt(kVehicleNumber, 0) : 0;
  // With count 5, a stored 7 becomes 4. The max keeps the upper bound at 0 when asserts are
  // compiled out, since clamp needs its bounds in order.
  const int index = std::clamp(stored, 0, std::max(count, 1) - 1);
  if (index != stored && report == Report::Warn)
    dq::Log::warning("VehicleNumber " + std::to_string(stored) + " is outside 0 to " +
                     std::to_string(count - 1) + "; using vehicle " + std::to_string(index));
  return index;
}

}  // namespace game
