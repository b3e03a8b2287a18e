// The moving platform's trigger: a player vehicle that enters rides on with the platform.
#include "game/level/runtimechild.h"

#include <gtest/gtest.h>

#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

using RuntimechildTest = LevelTest;

// The lift is turned 90 degrees and scaled by 2, so attaching the vehicle without adjusting its
// local values would move, turn and double it. The pose checks pass only if the world pose is
// kept.
TEST_F(RuntimechildTest, APlayerVehicleThatEntersBecomesAChildOfThePlatformKeepingItsWorldPose) {
  PT07GamePlay& g = begin(1);
  dq::GameObject& lift = world.createGameObject("Lift");
  lift.transform().setPosition({0, 0, 50});
  lift.transform().setEulerAngles({0, 90, 0});
  lift.transform().setLocalScale(glm::vec3(2.0f));
  dq::GameObject& deck = zone("Deck", "Untagged", {0, 0, 50});
  deck.setParent(&lift, true);
  deck.addComponent<runtimechild>();

  // The untagged rock enters the zone first and must stay without a parent: entering alone is not
  // enough.
  dq::Ref<dq::GameObject> rock = &target("Rock", {0, 0, -80}, "Untagged");
  moveTo(rock, {0, 3, 50});
  EXPECT_EQ(rock->parent(), nullptr);

  g.mainPlayer->transform().setEulerAngles({0, 30, 0});
  const glm::quat turn = g.mainPlayer->transform().rotation();
  moveTo(g.mainPlayer, {1, 0, 51}, 1);
  // The new parent is the lift, not the deck that carries the component.
  EXPECT_EQ(g.mainPlayer->parent(), &lift);
  const glm::vec3 p = g.mainPlayer->transform().position();
  EXPECT_NEAR(p.x, 1.0f, 1e-3f);
  EXPECT_NEAR(p.z, 51.0f, 1e-3f);
  // A quaternion and its negation are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_GT(std::abs(glm::dot(g.mainPlayer->transform().rotation(), turn)), 0.9999f);
  EXPECT_NEAR(g.mainPlayer->transform().lossyScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
