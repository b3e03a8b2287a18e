// Thruster glow: the nozzles' emission follows the flying bike's throttle, on the nozzles' own
// material copies only.
#include "toolkit/thruster_glow.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"

namespace dq::kit::test {
namespace {

constexpr glm::vec4 kFull{0.4f, 0.8f, 1.6f, 1.0f};

class ThrusterGlowTest : public KitTest {
 protected:
  // A bike whose Thrusters child has a renderer with a metal and a glowing submesh; a second
  // bike part (the Lights) shares the glow material, as content materials are shared.
  ThrusterGlowTest() {
    metal->setColor("_Color", {0.5f, 0.5f, 0.5f, 1.0f});
    glowMaterial->setColor("_EmissionColor", kFull);
    GameObject& bike = world.createGameObject("FlyBike");
    flight = bike.addComponent<FlightController>();
    GameObject& thrusters = world.createGameObject("Thrusters");
    thrusters.setParent(&bike);
    nozzle = thrusters.addComponent<MeshRenderer>();
    nozzle->setSharedMaterials({metal, glowMaterial});
    GameObject& lights = world.createGameObject("Lights");
    lights.setParent(&bike);
    lights.addComponent<MeshRenderer>()->setSharedMaterials({glowMaterial});
    glow = bike.addComponent<ThrusterGlow>();
    glow->thrusters = &thrusters;
    glow->idle = 0.25f;
  }

  glm::vec4 drawn() const { return nozzle->materialForSubmesh(1)->getColor("_EmissionColor"); }

  // `seconds` of flight with the throttle held at `throttle` (negative: not touched).
  void fly(float throttle, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (throttle >= 0.0f) flight->SpeedUp(throttle);
      world.step(kFrame);
    }
  }

  std::shared_ptr<Material> metal = std::make_shared<Material>("metal");
  std::shared_ptr<Material> glowMaterial = std::make_shared<Material>("thruster_glow");
  FlightController* flight = nullptr;
  MeshRenderer* nozzle = nullptr;
  ThrusterGlow* glow = nullptr;
};

TEST_F(ThrusterGlowTest, TheGlowRisesWithTheThrottleAndSettlesBackToIdleOnOwnCopiesOnly) {
  frames(1);
  EXPECT_NEAR(drawn().b, kFull.b * 0.25f, 1e-4f) << "idle glow from the first frame";
  EXPECT_TRUE(nozzle->hasOwnMaterial(1));
  EXPECT_FALSE(nozzle->hasOwnMaterial(0)) << "the metal submesh does not glow and is not copied";
  EXPECT_EQ(glowMaterial->getColor("_EmissionColor"), kFull)
      << "the shared content material (and so the lights using it) is left alone";

  struct Case {
    float throttle;
    double seconds;
    float level;
  } cases[] = {
      {1.0f, 1.0, 1.0f},                   // full throttle: full glow
      {0.5f, 1.0, 0.625f},                 // half way between idle and full
      {-1.0f, 1.0, 0.25f},                 // no throttle given: back to idle
      {1.0f, 0.05, 0.25f + 0.75f * 0.2f},  // a tap flares up gradually, not in one frame
  };
  for (const Case& c : cases) {
    fly(c.throttle, c.seconds);
    const float tolerance = c.seconds < 0.1 ? 0.15f : 0.02f;
    EXPECT_NEAR(glow->level(), c.level, tolerance) << "throttle " << c.throttle;
    EXPECT_NEAR(drawn().g, kFull.g * glow->level(), 1e-4f) << "emission is the full one × level";
  }
}

TEST_F(ThrusterGlowTest, WithoutAFlightControllerOrGlowingPartsItStaysIdleAndHarmless) {
  GameObject& lone = world.createGameObject("Lone");
  auto* r = lone.addComponent<MeshRenderer>();
  r->setSharedMaterials({metal});
  auto* g = lone.addComponent<ThrusterGlow>();
  fly(1.0f, 0.5);
  EXPECT_NEAR(g->level(), g->idle, 1e-4f) << "no flight controller above: idle";
  EXPECT_FALSE(r->hasOwnMaterial(0)) << "nothing glows, nothing is copied";
}

}  // namespace
}  // namespace dq::kit::test
