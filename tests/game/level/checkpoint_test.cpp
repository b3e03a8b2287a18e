// The logging triggers: the checkpoint with its subscribers, and the lifter point's "complete".
#include "game/level/checkpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/level/check_level_complete.h"
#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

using CheckpointTest = LevelTest;

// The rock is untagged, so entry alone has to set off the checkpoint.
TEST_F(CheckpointTest, AnythingEnteringLogsActivateAndCallsEverySubscriberInOrder) {
  auto* point = zone("Checkpoint", "Untagged", {0, 0, 20}).addComponent<Checkpoint>();
  dq::Ref<dq::GameObject> rock = &target("Rock", {0, 0, -20}, "Untagged");
  dq::LogCapture log;
  moveTo(rock, {0, 0, 20});
  EXPECT_EQ(log.count("Activate"), 1) << "no subscribers is fine";

  std::vector<std::string> calls;
  point->CheckpointActivated.push_back([&] { calls.push_back("first"); });
  // This subscriber adds another while the list is being called. The newcomer must not run in the
  // same pass, so `calls` ends as "first", "second" without "late".
  point->CheckpointActivated.push_back([&] {
    calls.push_back("second");
    point->CheckpointActivated.push_back([&] { calls.push_back("late"); });
  });
  // The rock has to leave first, because only a new entry activates the checkpoint again.
  moveTo(rock, {0, 0, -20});
  moveTo(rock, {0, 0, 20});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(log.count("Activate"), 2);
  frames(10);
  EXPECT_EQ(log.count("Activate"), 2) << "once per entry, not per step inside";
}

// Both objects enter the same zone, and only the tag "LifterPoint" makes the difference.
TEST_F(CheckpointTest, OnlyALifterPointCompletesTheLiftersZone) {
  zone("LiftTop", "Untagged", {0, 0, 20}).addComponent<CheckLevelComplete>();
  dq::Ref<dq::GameObject> rock = &target("Rock", {0, 0, -20}, "Untagged");
  dq::Ref<dq::GameObject> lifter = &target("Lifter", {0, 0, -40}, "LifterPoint");
  dq::LogCapture log;
  moveTo(rock, {0, 0, 20});
  EXPECT_EQ(log.count("complete"), 0);
  // The rock is still inside the zone, so the single "complete" comes from the lifter's entry.
  moveTo(lifter, {0, 0, 20});
  EXPECT_EQ(log.count("complete"), 1);
  EXPECT_FALSE(Manager::Instance()->levelComplete) << "it only logs";
}

}  // namespace
}  // namespace game::test
