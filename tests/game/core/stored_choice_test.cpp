// Reading the stored level and vehicle: good values as they are, bad ones clamped with one line.
#include "game/core/stored_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace game::test {
namespace {

// Feeds stored numbers to storedLevel and storedVehicle through an in-memory store and checks both
// the returned value and the captured log. A value in range comes back unchanged and silent; one
// outside comes back as the nearest bound with one warning, unless the caller passes
// Report::Quiet. Inside the loops the capture is opened after the write, so it counts only what
// that read logs.
TEST(StoredChoice, TheLevelIsClampedTo1To10WithOneWarningNamingBothValues) {
  auto prefs = dq::PrefStore::inMemory();
  struct Case {
    int stored, level;
  };
  // Covers both bounds and their neighbours: 0 rises to 1, 11 drops to 10, and the largest int
  // must clamp without overflowing.
  for (const Case& c : {Case{1, 1}, Case{7, 7}, Case{10, 10}, Case{0, 1}, Case{-5, 1}, Case{11, 10},
                        Case{2147483647, 10}}) {
    SCOPED_TRACE(c.stored);
    prefs->setInt("CurrentLevel", c.stored);
    dq::LogCapture log;
    EXPECT_EQ(storedLevel(prefs.get()), c.level);
    if (c.stored == c.level) {
      EXPECT_TRUE(log.lines().empty());
    } else {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, dq::LogLevel::Warning);
      EXPECT_EQ(log.lines()[0].text, "CurrentLevel " + std::to_string(c.stored) +
                                         " is outside 1 to 10; playing level " +
                                         std::to_string(c.level));
    }
  }
  // A null store yields 0, which is below the range, so it is clamped and reported just like a
  // stored 0.
  dq::LogCapture log;
  EXPECT_EQ(storedLevel(nullptr), 1) << "no store reads as absent";
  EXPECT_EQ(log.count("CurrentLevel 0 is outside 1 to 10; playing level 1"), 1);
}

TEST(StoredChoice, TheVehicleIsClampedToTheListWithOneWarning) {
  auto prefs = dq::PrefStore::inMemory();
  {
    dq::LogCapture log;
    EXPECT_EQ(storedVehicle(prefs.get(), 5), 0) << "absent: the first vehicle";
    EXPECT_TRUE(log.lines().empty());
  }
  struct Case {
    int stored, count, used;
  };
  // Valid indexes run from 0 to count - 1: with five vehicles 5 becomes 4, with one vehicle 3
  // becomes 0.
  for (const Case& c : {Case{4, 5, 4}, Case{5, 5, 4}, Case{-1, 5, 0}, Case{3, 1, 0}}) {
    SCOPED_TRACE(c.stored);
    prefs->setInt("VehicleNumber", c.stored);
    dq::LogCapture log;
    EXPECT_EQ(storedVehicle(prefs.get(), c.count), c.used);
    EXPECT_EQ(log.lines().size(), c.stored == c.used ? 0u : 1u);
  }
  dq::LogCapture log;
  prefs->setInt("VehicleNumber", 6);
  storedVehicle(prefs.get(), 3);
  EXPECT_EQ(log.count("VehicleNumber 6 is outside 0 to 2; using vehicle 2"), 1);
  // The second reader of a level start clamps without saying it again.
  EXPECT_EQ(storedVehicle(prefs.get(), 3, Report::Quiet), 2);
  // 12 is out of range too, yet the log must still hold only the line from vehicle 6.
  prefs->setInt("CurrentLevel", 12);
  EXPECT_EQ(storedLevel(prefs.get(), Report::Quiet), 10);
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace game::test
