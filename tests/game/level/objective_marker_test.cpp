// The level's objective: the lift until the player rides it, then the finish; else the pad not
// used up; else the finish; and what the marker hands to the radar and the enemies' arrows.
#include "game/level/objective_marker.h"

#include <gtest/gtest.h>

#include "game/level/parking_spot.h"
#include "tests/game/combat/combat_test_support.h"
#include "toolkit/offscreen_markers.h"
#include "toolkit/radar_map.h"

namespace game::test {
namespace {

using ObjectiveMarkerTest = CombatTest;

// The steps build on one another in one world, each adding or changing a single object before
// asking again, so their order also spells out the precedence.
TEST_F(ObjectiveMarkerTest, PicksTheLiftThePadNotUsedUpOrTheFinish) {
  world.addTag("Finish");
  dq::GameObject& level = world.createGameObject("Level");
  dq::GameObject& bike = world.createGameObject("Bike");
  EXPECT_EQ(ObjectiveMarker::objectiveIn(level, &bike), nullptr) << "a level won by kills alone";

  dq::GameObject& finish = world.createGameObject("Finish", &level);
  finish.setTag("Finish");
  EXPECT_EQ(ObjectiveMarker::objectiveIn(level, &bike), &finish);

  // This pad is created ahead of the visible one under the same level. A search that ignored the
  // active state could return it, so getting ParkingSpot1 below shows that inactive pads are
  // passed over.
  dq::GameObject& hidden = world.createGameObject("ParkingSpot2", &level);
  hidden.addComponent<ParkingSpot>();
  hidden.setActive(false);
  dq::GameObject& pad = world.createGameObject("ParkingSpot1", &level);
  auto* spot = pad.addComponent<ParkingSpot>();
  EXPECT_EQ(ObjectiveMarker::objectiveIn(level, &bike), &pad) << "the pad before the finish";
  spot->used = true;
  EXPECT_EQ(ObjectiveMarker::objectiveIn(level, &bike), &finish) << "a used-up pad is done";
  hidden.setActive(true);
  EXPECT_EQ(ObjectiveMarker::objectiveIn(level, &bike), &hidden) << "the next task's pad, once shown";

  // The lift gets no tag or component here, so its name is all that marks it. It wins even though
  // ParkingSpot2 is by now active and unused.
  dq::GameObject& lift = world.createGameObject("Lift", &level);
  EXPECT_EQ(ObjectiveMarker::objectiveIn(level, &bike), &lift);
  // Being a child of the lift is what counts as riding it. The answer then skips to the finish,
  // although an active, unused pad still stands in the level.
  bike.setParent(&lift);
  EXPECT_EQ(ObjectiveMarker::objectiveIn(level, &bike), &finish) << "riding up: the finish on top";
}

TEST_F(ObjectiveMarkerTest, FeedsTheRadarAndTheArrowsOnlyWhileTheLevelIsPlayed) {
  PT07GamePlay& game = level(2);
  dq::GameObject& hurdles = world.createGameObject("Level2");
  // The list is indexed by level number minus one, so slot 0 is level 1 and slot 1 holds the
  // hurdles of level 2.
  game.levelHurdles = {nullptr, &hurdles};
  dq::GameObject& pad = world.createGameObject("ParkingSpot1", &hurdles);
  pad.addComponent<ParkingSpot>();
  dq::GameObject& bike = world.createGameObject("Bike");
  auto* radar = world.createGameObject("Radar").addComponent<dq::kit::RadarMap>();
  auto* arrows = world.createGameObject("Arrows").addComponent<dq::kit::OffscreenMarkers>();
  auto* marker = world.createGameObject("Markers").addComponent<ObjectiveMarker>();
  marker->radar = radar;
  marker->enemyArrows = arrows;
  frames(1);  // the level start: what it read and hid is set by hand below
  game.currentLevel = 2;
  hurdles.setActive(true);
  game.mainPlayer = &bike;
  // Everything else is already in place, so this flag alone accounts for the missing objective.
  game.levelStarted = false;
  frames(1);
  EXPECT_EQ(radar->objective.get(), nullptr) << "not during the briefing";
  EXPECT_FALSE(arrows->enabled());

  game.levelStarted = true;
  frames(1);
  EXPECT_EQ(marker->currentName(), "ParkingSpot1");
  EXPECT_EQ(radar->objective.get(), &pad);
  EXPECT_TRUE(arrows->enabled());
  EXPECT_EQ(arrows->from.get(), &bike);

  // The pad is still unused, so only the won level can clear the objective.
  Manager::Instance()->levelComplete = true;
  frames(1);
  EXPECT_EQ(radar->objective.get(), nullptr) << "nothing left to reach once the level is won";
  EXPECT_FALSE(arrows->enabled());
}

}  // namespace
}  // namespace game::test
