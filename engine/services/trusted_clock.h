#pragma once
// The trusted clock: a date and time that runs with real time but does not follow the device
// clock when the player sets it (a timed unlock must not come sooner by winding the clock on).
//
// Within one boot the clock is the wall time read once, at the first reading of that boot, and
// advanced from then on by the boot-time clock (CLOCK_BOOTTIME: it counts suspend too and nobody
// sets it). Across a reboot it falls back to the wall clock. Either way it never reads earlier
// than the latest reading it has handed out, which it keeps in a small file of the data folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace dq {

/// 100-nanosecond ticks, the unit of the stored date values.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerHour = 3600 * kTicksPerSecond;
/// Ticks from 00:00:00 of 1 January of year 1 to the Unix epoch (1 January 1970).
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

/// A local date and time: ticks since 00:00:00 of 1 January of year 1 on the local wall clock.
struct LocalDateTime {
  int64_t ticks = 0;
};

/// Elapsed hours from `earlier` to `later` (negative when `later` is before it).
double hoursBetween(LocalDateTime earlier, LocalDateTime later);

/// The time zone: the offset from universal time, in ticks, valid at the universal-time moment
/// `utcTicks` (positive east of Greenwich).
using UtcOffsetAt = std::function<int64_t(int64_t utcTicks)>;
/// The device's time zone (localtime_r's offset at that moment).
int64_t deviceUtcOffsetAt(int64_t utcTicks);

/// The stored form of a local date and time as a signed 64-bit value: bits 0 to 61 universal-time
/// ticks since 1 January of year 1 (the local time less the offset valid then; a negative result
/// is first raised by 2^62), bit 63 set and bit 62 clear to mark a local reading. Negative, since
/// bit 63 is set.
int64_t encodeLocalDateTime(LocalDateTime local, const UtcOffsetAt& offsetAt = deviceUtcOffsetAt);
/// The reverse: universal-time ticks from bits 0 to 61 (a value within a day of 2^62 is the
/// raised negative one), then the offset valid at that moment added.
LocalDateTime decodeLocalDateTime(int64_t stored, const UtcOffsetAt& offsetAt = deviceUtcOffsetAt);
/// The decimal text of encodeLocalDateTime ("-8584...", no separators).
std::string localDateTimeText(LocalDateTime local, const UtcOffsetAt& offsetAt = deviceUtcOffsetAt);
/// Reads that text back; false when it is not a whole signed 64-bit decimal number.
bool parseLocalDateTimeText(const std::string& text, LocalDateTime& out,
                            const UtcOffsetAt& offsetAt = deviceUtcOffsetAt);

class TrustedClock {
 public:
  /// Where readings come from; tests replace them.
  struct Sources {
    std::function<int64_t()> wallUtcTicks;  ///< the device clock, universal time
    std::function<int64_t()> bootNanos;     ///< CLOCK_BOOTTIME
    std::function<std::string()> bootId;    ///< changes at every boot ("" when unknown)
    UtcOffsetAt utcOffsetAt;
  };
  /// The device's own sources.
  static Sources deviceSources();

  /// The file name the host uses inside the data folder.
  static constexpr const char* kFileName = "trusted_clock.json";

  // The host makes one (with its file) and provides it to its World; game code reads the World's
  // (world.services().obtain<TrustedClock>(): a World without one makes its own on the device's
  // sources, without a file).

  explicit TrustedClock(Sources sources = deviceSources());

  /// Keeps the clock's state in `file` (read now if it exists; written at each new anchor and
  /// each later reading). A file that cannot be read or written gives one warning; the clock then
  /// works from memory.
  void open(const std::filesystem::path& file);
  const std::filesystem::path& file() const { return file_; }

  /// Now, in universal time (ticks since 1 January of year 1). Each reading that moves the clock
  /// on is written to the file (the garage reads it a few times a visit, not every frame).
  int64_t nowUtcTicks();
  /// Now, on the local wall clock.
  LocalDateTime now();

  /// Tests only (the host's `clock` commands): moves every later reading by `hours` more, or sets
  /// that shift to `hours` (0 undoes it). A shift is not stored and never lowers the floor kept in
  /// the file below a real reading.
  void advanceHours(double hours);
  void setOffsetHours(double hours);
  double offsetHours() const { return double(shift_) / double(kTicksPerHour); }

  /// Tests only: new sources and no file, as if just made.
  void reset(Sources sources = deviceSources());

 private:
  void load();
  void save();

  Sources sources_;
  std::filesystem::path file_;
  std::string bootId_;          // the boot the anchor belongs to ("" none yet)
  int64_t anchorUtc_ = 0;       // trusted reading at the anchor
  int64_t anchorBoot_ = 0;      // boot-time nanoseconds at the anchor
  int64_t latest_ = 0;          // the latest reading handed out (the floor)
  int64_t shift_ = 0;           // tests' shift, ticks
  bool anchored_ = false;       // an anchor was read from the file or taken
  bool warned_ = false;
};

}  // namespace dq
