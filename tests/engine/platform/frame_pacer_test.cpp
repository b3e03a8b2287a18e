// Frame pacing without vsync: a steady rate, no catch-up after a stall.
#include <gtest/gtest.h>

#include "engine/platform/frame_pacer.h"

namespace dq {
namespace {

TEST(FramePacer, EarlyFramesWaitForTheirSlotAndLateOnesRestartTheSchedule) {
  constexpr double kSlot = 1.0 / 50.0;  // 0.02 s: exact enough to compare
  FramePacer pacer(50.0);
  struct Case {
    double readyAt;
    double wait;
    const char* why;
  };
  // One pacer runs through all the rows, so their order matters. The frame at 10.000 puts the next
  // slot at 10.02, so one ready at 10.001 waits 0.019; the slots then go on to 10.04 and 10.06.
  const Case cases[] = {
      {10.000, 0.0, "the first frame is shown at once"},
      {10.001, kSlot - 0.001, "a fast frame waits for the next slot"},
      {10.040, 0.0, "on time: no wait"},
      {10.045, 0.015, "slots stay one interval apart: the next one is at 10.06"},
      {10.085, 0.0, "a little late for 10.08: shown at once, the schedule keeps its slots"},
      {10.101, 0.0, "the slot at 10.10 is already past as well"},
      {11.000, 0.0, "after a stall the schedule starts again here..."},
      {11.001, kSlot - 0.001, "...so the frames after it do not rush to catch up"},
  };
  for (const Case& c : cases) EXPECT_NEAR(pacer.waitBefore(c.readyAt), c.wait, 1e-9) << c.why;
}

TEST(FramePacer, NoRateMeansNoPacing) {
  // Zero and a negative rate both turn pacing off.
  for (double rate : {0.0, -1.0}) {
    FramePacer pacer(rate);
    EXPECT_FALSE(pacer.active());
    EXPECT_EQ(pacer.waitBefore(1.0), 0.0);
    // Only 0.1 ms after the frame before, which a pacer with a usual rate would hold back.
    EXPECT_EQ(pacer.waitBefore(1.0001), 0.0);
  }
}

}  // namespace
}  // namespace dq
