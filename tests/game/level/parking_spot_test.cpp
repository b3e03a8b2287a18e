// Parking spots: the bar is shown while the player's vehicle stands on a spot and hidden when it
// leaves; a spot with `once` is used up by the task done on it, which is how level 1 gets its two
// parking tasks from two spots sharing one bar.
#include "game/level/parking_spot.h"

#include <gtest/gtest.h>

#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

class ParkingSpotTest : public LevelTest {
 protected:
  ParkingSpot& spot(const std::string& name, glm::vec3 at, ParkingBar& bar, bool once) {
    auto* s = zone(name, "Untagged", at).addComponent<ParkingSpot>();
    s->bar = &bar.gameObject();
    s->once = once;
    return *s;
  }
};

TEST_F(ParkingSpotTest, Level1TwoSpotsEachUsedUpByItsTask) {
  PT07GamePlay& g = begin(1);
  ParkingBar& bar = parkingBar(2.0f);  // full after 0.5 s on the spot
  ParkingSpot& first = spot("SpotA", {0, 0, 30}, bar, true);
  spot("SpotB", {0, 0, -30}, bar, true);
  const dq::Ref<dq::GameObject> player = g.mainPlayer;

  // Leaving before the bar is full hides it; coming back starts it from empty.
  moveTo(player, {0, 0, 30});
  EXPECT_TRUE(bar.gameObject().activeSelf());
  frames(10);
  moveTo(player, {0, 0, 0});
  EXPECT_FALSE(bar.gameObject().activeSelf());
  EXPECT_EQ(g.taskCounter, 0);
  moveTo(player, {0, 0, 30}, 1);
  EXPECT_LT(bar.fill, 0.1f);

  // Staying on it completes the first task; the vehicle is hidden 1.1 s later, which takes it
  // off the spot and hides the bar.
  frames(30);
  EXPECT_EQ(g.taskCounter, 1);
  EXPECT_TRUE(body(player).isKinematic());
  frames(60);
  EXPECT_FALSE(player->activeSelf());
  EXPECT_FALSE(bar.gameObject().activeSelf());
  EXPECT_TRUE(first.used);

  // The level goes on with the vehicle back: the first spot is used up, the second one counts.
  body(player).setKinematic(false);
  player->setActive(true);
  moveTo(player, {0, 0, 0});
  moveTo(player, {0, 0, 30});
  frames(40);
  EXPECT_FALSE(bar.gameObject().activeSelf());
  EXPECT_EQ(g.taskCounter, 1);
  moveTo(player, {0, 0, -30});
  EXPECT_TRUE(bar.gameObject().activeSelf());
  frames(30);
  EXPECT_EQ(g.taskCounter, 2);
  EXPECT_EQ(bar.inner->transform().localScale().x, 0.0f) << "the second task empties the bar";
  frames(100);
  EXPECT_TRUE(player->activeSelf());
}

TEST_F(ParkingSpotTest, OnlyThePlayersCurrentVehicleShowsTheBarAndASpotWithoutOnceServesAgain) {
  PT07GamePlay& g = begin(7);
  ParkingBar& bar = parkingBar(2.0f);
  ParkingSpot& s = spot("Spot", {0, 0, 30}, bar, false);
  moveTo(g.vehicles[1], {0, 0, 30});
  EXPECT_FALSE(bar.gameObject().activeSelf()) << "a player vehicle, but not the current one";
  moveTo(g.vehicles[1], {0, 0, -60});
  dq::Ref<dq::GameObject> rock = &target("Rock", {0, 0, 60}, "Untagged");
  moveTo(rock, {0, 0, 30});
  EXPECT_FALSE(bar.gameObject().activeSelf());
  moveTo(rock, {0, 0, 60});

  moveTo(g.mainPlayer, {0, 0, 30});
  frames(30);
  EXPECT_EQ(g.taskCounter, 1);
  body(g.mainPlayer).setKinematic(false);
  moveTo(g.mainPlayer, {0, 0, 0});
  EXPECT_FALSE(bar.gameObject().activeSelf());
  EXPECT_FALSE(s.used);
  moveTo(g.mainPlayer, {0, 0, 30});
  EXPECT_TRUE(bar.gameObject().activeSelf());
  frames(30);
  EXPECT_EQ(g.taskCounter, 2);
}

}  // namespace
}  // namespace game::test
