#include "engine/services/trusted_clock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

constexpr int64_t kHour = kTicksPerHour;
// 2026-12-25 00:00:00: 2025 years of 365 days, 491 leap days and 358 days into 2026 after
// 1 January of year 1.
constexpr int64_t kChristmas2026 = 739'974LL * 24 * kHour;

UtcOffsetAt fixedOffset(double hours) {
  return [hours](int64_t) { return int64_t(hours * double(kHour)); };
}

TEST(LocalDateTimeTest, StoredFormMatchesHandComputedValues) {
  struct Case {
    const char* what;
    int64_t localTicks;
    double offsetHours;
    const char* text;
  };
  // Worked out by hand: universal ticks = local - offset (raised by 2^62 when negative), then
  // bit 63 set, read as a signed 64-bit number: ticks - 2^63.
  const Case cases[] = {
      // 09:30 local at +01:00 is 08:30 UTC: 6,386,337,810,000,000,000 ticks - 2^63.
      {"09:30 at +01:00", kChristmas2026 + 95 * kHour / 10, 1.0, "-8584034194854775808"},
      // The same wall time at -05:00 is six hours later in universal time.
      {"09:30 at -05:00", kChristmas2026 + 95 * kHour / 10, -5.0, "-8584033978854775808"},
      // 00:30 on the first day at +01:00 is before year 1 in universal time: raised by 2^62.
      {"just after the start at +01:00", 30 * 60 * kTicksPerSecond, 1.0, "-4611686036427387904"},
      {"the Unix epoch in universal time", kUnixEpochTicks, 0.0, "-8602016068854775808"},
  };
  for (const Case& c : cases) {
    const UtcOffsetAt offset = fixedOffset(c.offsetHours);
    EXPECT_EQ(localDateTimeText({c.localTicks}, offset), c.text) << c.what;
    LocalDateTime back;
    ASSERT_TRUE(parseLocalDateTimeText(c.text, back, offset)) << c.what;
    EXPECT_EQ(back.ticks, c.localTicks) << c.what << ": reading reverses writing";
  }
}

TEST(LocalDateTimeTest, TextThatIsNotAWhole64BitNumberIsRefused) {
  LocalDateTime out{42};
  for (const char* bad : {"", "abc", "-", "12x", " -1", "-8584034194854775808 ", "99999999999999999999", "1.5"})
    EXPECT_FALSE(parseLocalDateTimeText(bad, out, fixedOffset(0))) << '"' << bad << '"';
  EXPECT_EQ(out.ticks, 42) << "left as it was";
  EXPECT_DOUBLE_EQ(hoursBetween({kChristmas2026}, {kChristmas2026 - 55 * kHour / 10}), -5.5);
}

// A device whose clock the player sets at will, a boot clock and a boot id the test moves.
struct FakeDevice {
  int64_t wall = kChristmas2026;
  int64_t bootNs = 5'000'000'000;
  std::string boot = "boot-1";
  int boots = 1;

  TrustedClock::Sources sources() {
    TrustedClock::Sources s;
    s.wallUtcTicks = [this] { return wall; };
    s.bootNanos = [this] { return bootNs; };
    s.bootId = [this] { return boot; };
    s.utcOffsetAt = fixedOffset(0);
    return s;
  }
  void run(double hours) {  // real time passes: both clocks move
    bootNs += int64_t(hours * 3600e9);
    wall += int64_t(hours * double(kHour));
  }
  void reboot() {
    boot = "boot-" + std::to_string(++boots);
    bootNs = 3'000'000'000;
  }
};

double hoursSince(TrustedClock& clock, int64_t start) {
  return double(clock.nowUtcTicks() - start) / double(kHour);
}

TEST(TrustedClockTest, WithinABootItRunsWithRealTimeWhateverTheDeviceClockIsSetTo) {
  test::TempFolder dir;
  FakeDevice device;
  TrustedClock clock(device.sources());
  clock.open(dir / "clock.json");
  const int64_t start = clock.nowUtcTicks();
  EXPECT_EQ(start, kChristmas2026) << "the first reading is the device clock";

  device.run(2);
  device.wall += 48 * kHour;  // the player winds the clock two days on
  EXPECT_DOUBLE_EQ(hoursSince(clock, start), 2.0);
  device.wall -= 100 * kHour;  // and back past the start
  device.run(1);
  EXPECT_DOUBLE_EQ(hoursSince(clock, start), 3.0);

  // The game restarts in the same boot: the anchor is read back, the device clock still ignored.
  device.run(1);
  TrustedClock again(device.sources());
  again.open(dir / "clock.json");
  EXPECT_DOUBLE_EQ(hoursSince(again, start), 4.0);
}

TEST(TrustedClockTest, AfterARebootItTakesTheDeviceClockButNeverGoesBack) {
  test::TempFolder dir;
  FakeDevice device;
  {
    TrustedClock clock(device.sources());
    clock.open(dir / "clock.json");
    EXPECT_EQ(clock.nowUtcTicks(), kChristmas2026) << "first reading, the anchor";
    device.run(10);
    EXPECT_EQ(clock.nowUtcTicks(), kChristmas2026 + 10 * kHour);
  }
  // Rebooted with the device clock set a day back: the clock holds at its last reading...
  device.reboot();
  device.wall -= 24 * kHour;
  TrustedClock clock(device.sources());
  clock.open(dir / "clock.json");
  EXPECT_EQ(clock.nowUtcTicks(), kChristmas2026 + 10 * kHour);
  // ...and runs on from there with real time.
  device.run(1);
  EXPECT_EQ(clock.nowUtcTicks(), kChristmas2026 + 11 * kHour);

  // Rebooted with the device clock ahead: a new boot follows it (the one thing it cannot check).
  device.reboot();
  device.wall = kChristmas2026 + 30 * kHour;
  EXPECT_EQ(clock.nowUtcTicks(), kChristmas2026 + 30 * kHour);
}

TEST(TrustedClockTest, TheTestShiftMovesReadingsButNotTheStoredFloor) {
  test::TempFolder dir;
  FakeDevice device;
  TrustedClock clock(device.sources());
  clock.open(dir / "clock.json");
  const int64_t start = clock.nowUtcTicks();
  clock.advanceHours(25);
  EXPECT_DOUBLE_EQ(hoursSince(clock, start), 25.0);
  clock.advanceHours(0.5);
  EXPECT_DOUBLE_EQ(clock.offsetHours(), 25.5);
  clock.setOffsetHours(-5.5);
  EXPECT_DOUBLE_EQ(hoursSince(clock, start), -5.5) << "a shift may go back: the garage's negative case";
  clock.setOffsetHours(0);
  EXPECT_EQ(clock.nowUtcTicks(), start) << "undone, and the shifted readings raised no floor";
  EXPECT_EQ(clock.now().ticks, start) << "local time at offset 0";
}

TEST(TrustedClockTest, AFileItCannotUseGivesOneWarningAndTheClockStillRuns) {
  test::TempFolder dir;
  FakeDevice device;
  {
    std::ofstream(dir / "clock.json") << "{not json";
    LogCapture log;
    TrustedClock clock(device.sources());
    clock.open(dir / "clock.json");
    EXPECT_EQ(clock.nowUtcTicks(), kChristmas2026);
    EXPECT_TRUE(log.contains("cannot be read"));
    device.run(1);
    EXPECT_EQ(clock.nowUtcTicks(), kChristmas2026 + kHour) << "and it wrote a good file over it";
  }
  TrustedClock reread(device.sources());
  reread.open(dir / "clock.json");
  EXPECT_EQ(reread.nowUtcTicks(), kChristmas2026 + kHour);

  LogCapture log;
  TrustedClock unwritable(device.sources());
  unwritable.open(dir / "no-such-folder" / "clock.json");
  device.run(1);
  EXPECT_EQ(unwritable.nowUtcTicks(), kChristmas2026 + 2 * kHour);
  device.run(1);
  EXPECT_EQ(unwritable.nowUtcTicks(), kChristmas2026 + 3 * kHour);
  int warnings = 0;
  for (const auto& line : log.lines()) warnings += line.text.find("cannot write") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "warned once, then from memory";
}

}  // namespace
}  // namespace dq
