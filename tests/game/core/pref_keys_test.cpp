// Composite preference keys: a base followed by a decimal number.
#include "game/core/pref_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Checks that a composite key is the base text followed directly by the number in decimal, as in
// "CarColor" and 5 giving "CarColor5", with zero and numbers of several digits included.
TEST(PrefKeys, CompositeAppendsTheDecimalNumberWithNoSeparator) {
  struct Case {
    std::string_view base;
    int n;
    const char* key;
  };
  for (const Case& c :
       {Case{kCarColor, 5, "CarColor5"}, Case{kCarColor, 3, "CarColor3"},
        Case{kVehicleType, 0, "_VehicleType0"}, Case{kVehicle, 2, "Vehicle2"},
        Case{kCurrentSticker, 10, "CurrentSticker10"}, Case{kTyreColor, 123, "TyreColor123"}}) {
    EXPECT_EQ(composite(c.base, c.n), c.key);
  }
}

// The refusal is an assert, so it exists only in builds without NDEBUG; elsewhere the test reports
// itself as skipped.
TEST(PrefKeysDeathTest, CompositeRefusesANegativeNumber) {
#ifndef NDEBUG
  EXPECT_DEATH((void)composite(kCarColor, -1), "non-negative");
#else
  GTEST_SKIP() << "asserts are compiled out";
#endif
}

}  // namespace
}  // namespace game
