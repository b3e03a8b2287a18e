// The World's random stream: the generator's output and the draws written here are fixed numbers,
// so a seed gives the same run on every platform; draws stay in their ranges.
#include "engine/core/random_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace dq {
namespace {

TEST(RandomStream, ASeedGivesTheSameNumbersEverywhere) {
  // The standard fixes the generator: the 10000th output for seed 5489 is 4123659995.
  RandomStream standard(5489u);
  EXPECT_EQ(standard.next(), 3499211612u);
  for (int i = 2; i < 10000; ++i) standard.next();
  EXPECT_EQ(standard.next(), 4123659995u);
  // The whole-number draw is our own code: pinned, so no library's distribution can move it.
  RandomStream game;
  EXPECT_EQ(game.seed(), RandomStream::kDefaultSeed);
  std::vector<int> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(game.rangeInt(100, 1999));
  EXPECT_EQ(drawn, (std::vector<int>{1108, 1639, 509, 1812, 1541}));
}

TEST(RandomStream, ReseedingStartsTheSameStreamAgain) {
  RandomStream a(42u), b(7u);
  std::vector<uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(a.next());
  b.reseed(42u);
  for (uint32_t expected : first) EXPECT_EQ(b.next(), expected);
  EXPECT_EQ(b.seed(), 42u);
}

TEST(RandomStream, DrawsStayInTheirRangesAndReachBothEnds) {
  struct Case {
    int lo, hi;
  };
  for (const Case c :
       {Case{0, 0}, Case{-3, 3}, Case{100, 1999}, Case{5, 2}, Case{INT_MIN, INT_MAX}}) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    RandomStream r(9u);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
      const int v = r.rangeInt(c.lo, c.hi);
      if (c.hi < c.lo) {
        ASSERT_EQ(v, c.lo) << "an empty range gives its low end";
        continue;
      }
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      seen.insert(v);
    }
    if (c.hi >= c.lo && int64_t(c.hi) - c.lo < 10) {
      EXPECT_EQ(seen.size(), size_t(c.hi - c.lo + 1)) << "every value comes up";
    }
  }
  RandomStream r(3u);
  EXPECT_EQ(r.index(0), 0u);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 4000; ++i) {
    const size_t k = r.index(3);
    ASSERT_LT(k, 3u);
    const float u = r.unit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    lo = std::min(lo, u);
    hi = std::max(hi, u);
    const float f = r.range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LT(f, 2.0f);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
}

}  // namespace
}  // namespace dq
