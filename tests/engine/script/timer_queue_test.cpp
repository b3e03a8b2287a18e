// The queue of waits: whatever mix of wait lengths goes in, entries come out in (due, seq) order,
// exactly as one heap over every entry would give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/timer_queue.h"

namespace dq {
namespace {

struct Entry {
  double due = 0;
  uint64_t seq = 0;
};

using Key = std::pair<double, uint64_t>;

// Adds `perFrame` entries a frame for `frames` frames, each due `now + length` for a length drawn
// from `lengths`, and takes what is due each frame; the queue's output must match a sorted copy.
void checkAgainstSortedCopy(const std::vector<double>& lengths, int perFrame, int frames, uint32_t seed,
                            const std::string& label) {
  TimerQueue<Entry> queue;
  std::vector<Key> pending;  // the reference: every entry not taken yet
  std::vector<Key> got, want;
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> pick(0, lengths.size() - 1);
  uint64_t seq = 0;
  const double dt = 1.0 / 64;
  const int drainFrames = int(*std::max_element(lengths.begin(), lengths.end()) / dt) + 1;
  for (int frame = 0; frame < frames + drainFrames; ++frame) {
    const double now = frame * dt;
    for (int i = 0; frame < frames && i < perFrame; ++i) {
      const Entry e{now + lengths[pick(random)], seq++};
      queue.push(e);
      pending.emplace_back(e.due, e.seq);
    }
    Entry out;
    while (queue.popDue(now, out)) got.emplace_back(out.due, out.seq);
    std::sort(pending.begin(), pending.end());
    const auto due = std::find_if(pending.begin(), pending.end(), [&](const Key& k) { return k.first > now; });
    want.insert(want.end(), pending.begin(), due);
    pending.erase(pending.begin(), due);
    ASSERT_EQ(got, want) << label << ", frame " << frame;
    ASSERT_EQ(queue.size(), pending.size()) << label;
  }
  EXPECT_TRUE(queue.empty()) << label;
  EXPECT_EQ(got.size(), seq) << label;
}

TEST(TimerQueueTest, TakesEntriesInDueThenAddedOrderForAnyMixOfWaitLengths) {
  struct Case {
    std::string label;
    std::vector<double> lengths;
  };
  const std::vector<Case> cases{
      {"one length", {0.5}},
      {"a wait of zero beside a long one", {0, 2}},
      {"three lengths", {0.1, 0.5, 1.1}},
      {"more lengths than runs", {0, 0.01, 0.02, 0.05, 0.1, 0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 5, 8}},
      {"lengths that tie with other frames' waits", {1.0 / 64, 2.0 / 64, 3.0 / 64, 4.0 / 64}},
  };
  for (const Case& c : cases) {
    checkAgainstSortedCopy(c.lengths, 1, 300, 7, c.label + ", one a frame");
    checkAgainstSortedCopy(c.lengths, 40, 100, 11, c.label + ", forty a frame");
  }
}

TEST(TimerQueueTest, EntriesAddedEarliestLastAndEqualDuesKeepTheirOrder) {
  TimerQueue<Entry> queue;
  uint64_t seq = 0;
  for (int i = 0; i < 50; ++i) queue.push({100.0 - i, seq++});  // each before every run's last entry
  for (int i = 0; i < 50; ++i) queue.push({7.0, seq++});        // one due time, many entries
  std::vector<Key> got;
  Entry out;
  EXPECT_FALSE(queue.popDue(6.5, out)) << "nothing is due before 7";
  while (queue.popDue(1000, out)) got.emplace_back(out.due, out.seq);
  ASSERT_EQ(got.size(), 100u);
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
  EXPECT_EQ(got.front(), Key(7.0, 50));
  EXPECT_EQ(got.back(), Key(100.0, 0));
}

TEST(TimerQueueTest, ForEachSeesEveryEntryOnceAfterTheRingsWrap) {
  TimerQueue<Entry> queue;
  uint64_t seq = 0;
  Entry out;
  // Take and add many times so the runs' ring buffers wrap and grow.
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 30; ++i) queue.push({round + (i % 3) * 0.25, seq++});
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(queue.popDue(1e9, out));
  }
  std::vector<uint64_t> seen;
  queue.forEach([&](const Entry& e) { seen.push_back(e.seq); });
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen.size(), queue.size());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "an entry was seen twice";
  std::vector<uint64_t> taken;
  while (queue.popDue(1e9, out)) taken.push_back(out.seq);
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, seen);
}

}  // namespace
}  // namespace dq
