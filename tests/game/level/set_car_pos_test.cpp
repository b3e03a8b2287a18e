// The height reset when the component is disabled.
#include "game/level/set_car_pos.h"

#include <gtest/gtest.h>

#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

using SetCarPosTest = LevelTest;

TEST_F(SetCarPosTest, SetCarPosPutsItsObjectAtWorldHeight1point3WhenDisabled) {
  dq::GameObject& carrier = world.createGameObject("Carrier");
  // A raised carrier tells world height from local height: 1.3 written as a local height would
  // come out as 6.3 in the world.
  carrier.transform().setPosition({0, 5, 0});
  dq::GameObject& car = world.createGameObject("Car", &carrier);
  car.transform().setPosition({3, 7, -2});
  auto* reset = car.addComponent<SetCarPos>();
  frames(1);
  reset->setEnabled(false);
  EXPECT_EQ(car.transform().position(), glm::vec3(3, 1.3f, -2));
  reset->setEnabled(true);
  // New x and z values show that the reset keeps the position the car has when it is disabled and
  // replaces only the height.
  car.transform().setPosition({-4, 20, 9});
  car.setActive(false);
  EXPECT_EQ(car.transform().position(), glm::vec3(-4, 1.3f, 9)) << "hiding disables it too";
}

}  // namespace
}  // namespace game::test
