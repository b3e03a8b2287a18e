#pragma once
// The level and vehicle numbers kept in the preference store, read so that a bad stored value can
// never index outside a per-level or per-vehicle table.

namespace dq {
class PrefStore;
}

namespace game {

/// Whether a read of a bad stored value logs its warning. The level controller reads both values
/// first and reports them; the briefing, the chosen-vehicle display and the next-level step read
/// them again in the same level, quietly, so a bad value is reported once per level start.
enum class Report { Warn, Quiet };

/// Number of levels; "CurrentLevel" runs from 1 to this.
inline constexpr int kLevelCount = 10;

/// "CurrentLevel" (absent: 0), clamped to 1..10. A value outside logs one warning naming the
/// stored value and the level played ("CurrentLevel 0 is outside 1 to 10; playing level 1").
/// Without a store it reads as absent.
int storedLevel(const dq::PrefStore* prefs, Report report = Report::Warn);

/// "VehicleNumber" (absent: 0), clamped to 0..count-1 with one warning when outside
/// ("VehicleNumber 7 is outside 0 to 4; using vehicle 4"). `count` must be at least 1: callers
/// with an empty vehicle list keep their own default instead.
int storedVehicle(const dq::PrefStore* prefs, int count, Report report = Report::Warn);

}  // namespace game
