// Particles shown only while the car's driving controller reports it moving.
#include "game/ui_effects/particles_on_off.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "toolkit/car_controller.h"

namespace game {
namespace {

TEST(ParticlesOnOff, ParticlesAreOnOnlyAboveHalfAUnitPerSecond) {
  dq::World w;
  dq::GameObject& car = w.createGameObject("Car");
  dq::GameObject& particles = w.createGameObject("Particles", &car);
  auto* driving = car.addComponent<dq::kit::CarController>();
  auto* onOff = car.addComponent<ParticlesOnOff>();
  // The pair 0.5 and 0.51 pins the limit as exclusive: exactly 0.5 is still off. The last step
  // drops from 9 to 0.2 to show that the particles also go off again.
  for (auto [speed, on] : {std::pair{0.0f, false}, std::pair{0.5f, false}, std::pair{0.51f, true},
                           std::pair{9.0f, true}, std::pair{0.2f, false}}) {
    driving->speed = speed;
    w.step(0.02);
    // The test never sets this pointer, so the component has to find the child object itself, and
    // must keep it while the child is inactive.
    EXPECT_EQ(onOff->p.get(), &particles);
    EXPECT_EQ(particles.activeSelf(), on) << "at " << speed;
  }
}

}  // namespace
}  // namespace game
