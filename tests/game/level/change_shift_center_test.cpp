// The centre-of-mass shift of a slow riding bike.
#include "game/level/change_shift_center.h"

#include <gtest/gtest.h>

#include "tests/game/level/level_test_support.h"
#include "toolkit/bike_controller.h"

namespace game::test {
namespace {

using ChangeShiftCenterTest = LevelTest;

// The script finds the bike controller on its own object, since nothing here assigns bikeScript.
// It then sets the shift again as the speed changes.
TEST_F(ChangeShiftCenterTest, ChangeShiftCenterMovesTheCentreForwardBelow1MetrePerSecond) {
  DamageManager& dm = vehicle("Bike", "Player", {0, 5, 0});
  auto* bike = dm.gameObject().addComponent<dq::kit::BikeController>();
  bike->useControls = false;
  auto* shift = dm.gameObject().addComponent<ChangeShiftCenter>();
  frames(2);
  EXPECT_EQ(shift->bikeScript.get(), bike);
  EXPECT_EQ(bike->centerOfMassShift, glm::vec3(1, 0, 0)) << "standing still";
  auto* rb = dm.gameObject().getComponent<dq::Rigidbody>();
  // The speeds go fast, slow, fast, so the shift has to be cleared, set and cleared again; a shift
  // applied only once would fail at 5.0 or at 1.5.
  for (float speed : {5.0f, 0.5f, 1.5f}) {
    SCOPED_TRACE(speed);
    rb->setVelocity(dm.transform().forward() * speed);
    frames(2);
    EXPECT_EQ(bike->centerOfMassShift, speed < 1.0f ? glm::vec3(1, 0, 0) : glm::vec3(0.0f));
  }
  // Without a bike physics controller it does nothing.
  world.createGameObject("Loose").addComponent<ChangeShiftCenter>();
  // There is no expectation here: running the frames without a crash is the whole test.
  frames(2);
}

}  // namespace
}  // namespace game::test
