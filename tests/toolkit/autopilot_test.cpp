// The autopilot's decisions from plain views: the briefing, the reaction time, shooting, parking,
// keeping off the brine, the mode button, the end of the level, and its seeds.

#include "toolkit/autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

namespace dq::kit {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A quad on the floor at the origin facing +z, the level's controls on screen.
AutopilotView riding() {
  AutopilotView v;
  v.controlsShown = true;
  v.hasVehicle = true;
  v.position = {0.0f, 0.8f, 0.0f};
  v.gunSpeed = 90.0f;
  v.gunRange = 225.0f;
  v.rocketSpeed = 45.0f;
  v.rocketRange = 180.0f;
  return v;
}

AutopilotBox box(glm::vec2 centre, glm::vec2 half) {
  AutopilotBox b;
  b.centre = centre;
  b.half = half;
  return b;
}

// Steps the pilot through `seconds` of the same view; the controls of every frame.
std::vector<AutopilotControls> run(Autopilot& pilot, AutopilotView v, float seconds, double& clock) {
  std::vector<AutopilotControls> out;
  for (float t = 0.0f; t < seconds; t += kDt) {
    v.time = clock;
    out.push_back(pilot.step(v, kDt));
    clock += kDt;
  }
  return out;
}

TEST(Autopilot, PressesStartOnceAfterSeeingItAndIdleTouchesNothingElse) {
  for (Autopilot::Mode mode : {Autopilot::Mode::Play, Autopilot::Mode::Idle}) {
    Autopilot pilot(3, mode);
    AutopilotView briefing;
    briefing.startButton = true;
    double clock = 0.0;
    const auto frames = run(pilot, briefing, 3.0f, clock);
    int presses = 0, firstPress = -1;
    for (size_t i = 0; i < frames.size(); ++i)
      if (frames[i].submit) {
        ++presses;
        if (firstPress < 0) firstPress = int(i);
      }
    EXPECT_EQ(presses, 1) << "a tap, not a hold, and not again while START stays";
    EXPECT_GE(firstPress * kDt, pilot.reactionTime());

    // The level is on: an enemy right ahead. Only the playing pilot shoots.
    AutopilotView level = riding();
    level.enemies.push_back({{0.0f, 0.8f, 30.0f}, {0.0f, 0.0f, -1.0f}});
    bool fired = false, touched = false;
    for (const AutopilotControls& c : run(pilot, level, 1.0f, clock)) {
      fired = fired || c.fire2;
      touched = touched || !(c == AutopilotControls{});
    }
    EXPECT_EQ(fired, mode == Autopilot::Mode::Play);
    EXPECT_EQ(touched, mode == Autopilot::Mode::Play);
  }
}

TEST(Autopilot, ShootsOnlyAReactionTimeAfterAnEnemyShowsUpAndStopsAtTheResultPanel) {
  Autopilot pilot(1);
  double clock = 0.0;
  run(pilot, riding(), 1.0f, clock);  // nothing in sight
  AutopilotView v = riding();
  v.enemies.push_back({{0.0f, 0.8f, 40.0f}, {0.0f, 0.0f, -1.0f}});
  const auto frames = run(pilot, v, 1.0f, clock);
  int first = -1;
  for (size_t i = 0; i < frames.size() && first < 0; ++i)
    if (frames[i].fire2) first = int(i);
  ASSERT_GE(first, 0) << "a car dead ahead in reach of the guns";
  EXPECT_GE(float(first) * kDt, pilot.reactionTime() - kDt);
  EXPECT_LT(float(first) * kDt, pilot.reactionTime() + 0.1f);

  // Out of the guns' reach nothing is fired; far behind, it turns instead.
  Autopilot far(1);
  AutopilotView behind = riding();
  behind.enemies.push_back({{5.0f, 0.8f, -150.0f}, {0.0f, 0.0f, 1.0f}});
  clock = 0.0;
  const auto turning = run(far, behind, 1.0f, clock);
  EXPECT_FALSE(turning.back().fire2 || turning.back().fire1);
  EXPECT_GT(std::fabs(turning.back().horizontal), 0.5f);

  // A result panel: everything is let go a reaction time later.
  v.resultPanel = true;
  const auto after = run(pilot, v, 0.5f, clock);
  EXPECT_EQ(after.back(), AutopilotControls{});
}

TEST(Autopilot, ParksOnAWinningPadAroundTheBrineAndBrakesOnIt) {
  AutopilotView v = riding();
  AutopilotPad pad;
  pad.area = box({0.0f, 40.0f}, {2.2f, 2.9f});
  pad.goal = true;
  v.pads.push_back(pad);
  // Brine straight across the way, open to the right (+x).
  v.hazards = std::make_shared<std::vector<AutopilotBox>>(std::vector<AutopilotBox>{box({-6.0f, 20.0f}, {14.0f, 3.0f})});
  Autopilot pilot(2);
  double clock = 0.0;
  const auto frames = run(pilot, v, 1.0f, clock);
  EXPECT_GT(frames.back().vertical, 0.0f) << "drives";
  EXPECT_GT(frames.back().horizontal, 0.2f) << "round the open end of the brine, not into it";

  // A task pad (it does not win) is passed by: with no enemy there is nothing to go for.
  AutopilotView task = v;
  task.pads[0].goal = false;
  Autopilot other(2);
  clock = 0.0;
  EXPECT_TRUE(run(other, task, 1.0f, clock).back().brake);

  // Standing on the winning pad: it holds the brake.
  AutopilotView on = v;
  on.position = {0.0f, 0.8f, 40.0f};
  on.parkingBar = true;
  clock = 0.0;
  Autopilot parked(2);
  EXPECT_TRUE(run(parked, on, 1.0f, clock).back().brake);
}

TEST(Autopilot, TapsTheModeButtonOnceWhenItPulsesAndFliesAtTheEnemy) {
  Autopilot pilot(4);
  AutopilotView v = riding();
  v.modeButtonPulsing = true;
  double clock = 0.0;
  int taps = 0;
  for (const AutopilotControls& c : run(pilot, v, 1.0f, clock)) taps += c.mode ? 1 : 0;
  EXPECT_EQ(taps, 1);

  // Flying, an enemy below and to the right: the nose goes right and down, rockets once in the cone.
  v.modeButtonPulsing = false;
  v.flying = true;
  v.position = {0.0f, 15.0f, 0.0f};
  v.enemies.push_back({{20.0f, 0.8f, 60.0f}, {0.0f, 0.0f, -1.0f}});
  const auto flying = run(pilot, v, 1.0f, clock);
  EXPECT_GT(flying.back().horizontal, 0.1f);
  EXPECT_LT(flying.back().mouseY, 0.0f);
  v.rocketsHome = true;
  bool rockets = false;
  for (const AutopilotControls& c : run(pilot, v, 0.5f, clock)) rockets = rockets || c.fire1;
  EXPECT_TRUE(rockets);
}

TEST(Autopilot, TheSameSeedPlaysTheSameAndSeedsDiffer) {
  AutopilotView v = riding();
  v.enemies.push_back({{8.0f, 0.8f, 35.0f}, {-1.0f, 0.0f, 0.0f}});
  auto play = [&](uint32_t seed) {
    Autopilot pilot(seed);
    double clock = 0.0;
    return run(pilot, v, 2.0f, clock);
  };
  EXPECT_EQ(play(7), play(7));
  EXPECT_NE(Autopilot(1).reactionTime(), Autopilot(2).reactionTime());
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    EXPECT_GE(Autopilot(seed).reactionTime(), 0.2f);
    EXPECT_LE(Autopilot(seed).reactionTime(), 0.3f);
  }
}

TEST(AutopilotBox, ContainsTurnedBoxesWithAMargin) {
  AutopilotBox b = box({10.0f, 0.0f}, {4.0f, 1.0f});
  b.axisX = glm::normalize(glm::vec2(1.0f, 1.0f));  // turned 45 degrees
  EXPECT_TRUE(b.contains({10.0f, 0.0f}, 0.0f));
  EXPECT_TRUE(b.contains({12.5f, 2.5f}, 0.0f));   // along its long side
  EXPECT_FALSE(b.contains({12.5f, -2.5f}, 0.0f));  // across it
  EXPECT_TRUE(b.contains({12.5f, -2.5f}, 2.6f));
}

}  // namespace
}  // namespace dq::kit
