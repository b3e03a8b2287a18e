// The auto quality decision, fed frame times as a window would measure them.
#include "engine/render/quality_governor.h"

#include <gtest/gtest.h>

#include <vector>

namespace dq {
namespace {

// Feeds `seconds` of frames of `frameTime` each; returns how many frames reported the drop.
int feed(QualityGovernor& g, double frameTime, double seconds) {
  int drops = 0;
  for (double t = 0.0; t < seconds; t += frameTime) drops += g.addFrame(frameTime) ? 1 : 0;
  return drops;
}

TEST(QualityGovernorTest, AutoStartsHighAndDropsOnceWhenFramesStaySlow) {
  QualityGovernor g;
  EXPECT_EQ(g.quality(), RenderQuality::High);
  EXPECT_EQ(feed(g, 1.0 / 30.0, 0.4), 0);  // still settling
  EXPECT_EQ(g.quality(), RenderQuality::High);
  EXPECT_EQ(feed(g, 1.0 / 30.0, 3.0), 1);
  EXPECT_EQ(g.quality(), RenderQuality::Low);
  EXPECT_NEAR(g.droppedAtFrameTime(), 1.0 / 30.0, 1e-9);
  // Fast frames afterwards never bring it back up, slow ones never report again.
  EXPECT_EQ(feed(g, 1.0 / 120.0, 10.0), 0);
  EXPECT_EQ(feed(g, 1.0 / 10.0, 10.0), 0);
  EXPECT_EQ(g.quality(), RenderQuality::Low);
}

TEST(QualityGovernorTest, WhatKeepsAutoHigh) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> runs;  // (frame time, seconds of it)
  };
  const Case cases[] = {
      {"frames within the budget", {{1.0 / 50.0, 20.0}}},
      {"frames just at the budget", {{QualityGovernor::kBudget, 20.0}}},
      {"a slow start while settling, then fast", {{1.0 / 20.0, 0.45}, {1.0 / 60.0, 10.0}}},
      // A scene load or a screenshot stalls one frame; the slow tail after it is still settling.
      {"hitches between fast stretches",
       {{1.0 / 60.0, 2.0}, {0.4, 0.4}, {1.0 / 25.0, 0.3}, {1.0 / 60.0, 3.0}, {0.6, 0.6},
        {1.0 / 60.0, 3.0}}},
      {"a short slow burst averaged with fast frames", {{1.0 / 60.0, 1.0}, {1.0 / 30.0, 0.3},
                                                        {1.0 / 60.0, 5.0}}},
  };
  for (const Case& c : cases) {
    QualityGovernor g;
    for (auto [frame, seconds] : c.runs) feed(g, frame, seconds);
    EXPECT_EQ(g.quality(), RenderQuality::High) << c.what;
  }
}

TEST(QualityGovernorTest, FixedModesHoldWhateverTheFrames) {
  for (QualityMode mode : {QualityMode::Low, QualityMode::High}) {
    QualityGovernor g(mode);
    const RenderQuality want = mode == QualityMode::Low ? RenderQuality::Low : RenderQuality::High;
    EXPECT_EQ(g.quality(), want);
    EXPECT_EQ(feed(g, 1.0 / 15.0, 10.0), 0);
    EXPECT_EQ(feed(g, 1.0 / 200.0, 10.0), 0);
    EXPECT_EQ(g.quality(), want);
  }
  // Asking for auto again (the script's `quality auto`) starts high and measures afresh.
  QualityGovernor g(QualityMode::Low);
  g.setMode(QualityMode::Auto);
  EXPECT_EQ(g.quality(), RenderQuality::High);
  EXPECT_EQ(feed(g, 1.0 / 20.0, 3.0), 1);
}

TEST(QualityGovernorTest, ParsesTheCommandLineWords) {
  EXPECT_EQ(parseQualityMode("low"), QualityMode::Low);
  EXPECT_EQ(parseQualityMode("high"), QualityMode::High);
  EXPECT_EQ(parseQualityMode("auto"), QualityMode::Auto);
  EXPECT_EQ(parseQualityMode("High"), std::nullopt);
  EXPECT_EQ(parseQualityMode(""), std::nullopt);
}

}  // namespace
}  // namespace dq
