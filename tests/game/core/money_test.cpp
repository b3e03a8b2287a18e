// The balance saturates instead of wrapping, whichever way it moves.
#include "game/core/money.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/pref_store.h"

namespace game {
namespace {

// Checks that balance arithmetic stops at the ends of the 32-bit range, first on the pure function
// and then through the stored "Points" value.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Money, BalanceChangesSaturateAtTheIntRange) {
  struct Case {
    std::int32_t balance;
    std::int64_t change;
    std::int32_t after;
  };
  // The third case is the tightest: kMax - 199 plus 200 would be one past the maximum and must
  // give kMax. The last two push the 64-bit change itself to its limits, far beyond what a balance
  // can hold.
  for (const Case& c : {Case{0, 200, 200}, Case{250, -50, 200}, Case{kMax - 199, 200, kMax},
                        Case{kMax - 100, 200, kMax}, Case{kMax, 200, kMax}, Case{kMin + 10, -200, kMin},
                        Case{0, std::numeric_limits<std::int64_t>::max(), kMax},
                        Case{kMax, std::numeric_limits<std::int64_t>::min(), kMin}}) {
    SCOPED_TRACE(testing::Message() << c.balance << " + " << c.change);
    EXPECT_EQ(saturatedBalance(c.balance, c.change), c.after);
  }
}

TEST(Money, ChangeBalanceWritesTheStoredPoints) {
  auto prefs = dq::PrefStore::inMemory();
  EXPECT_EQ(changeBalance(*prefs, 200), 200);  // absent reads as 0
  // One below the limit, so adding 200 must saturate, and the clamped result must be what gets
  // stored.
  prefs->setInt("Points", kMax - 1);
  EXPECT_EQ(changeBalance(*prefs, 200), kMax);
  EXPECT_EQ(prefs->getInt("Points"), kMax);
}

}  // namespace
}  // namespace game
