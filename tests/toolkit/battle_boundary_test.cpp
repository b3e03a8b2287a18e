// The battle area's edge: a vehicle driven or flown straight out at full throttle is warned,
// turned round and held inside, and the warning blinks only while it is near the edge.
#include "toolkit/battle_boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/scene/game_object.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/bike_controller.h"
#include "toolkit/flight_controller.h"

namespace dq::kit::test {
namespace {

class BattleBoundaryTest : public KitTest {
 protected:
  BattleBoundaryTest() { world.addTag("Player"); }

  BattleBoundary& boundary() {
    GameObject& area = world.createGameObject("Boundary");
    area.transform().setPosition({5, 0, -5});  // the level's centre
    auto* b = area.addComponent<BattleBoundary>();
    b->radius = 60.0f;
    b->warnWidth = 20.0f;
    warning = &world.createGameObject("TurnBack");
    warning->setActive(false);
    b->warning = warning;
    return *b;
  }

  GameObject& vehicle(const std::string& kind) {
    GameObject& o = world.createGameObject(kind);
    o.setTag("Player");
    o.transform().setPosition({5, kind == "quad" ? 1.2f : 10.0f, 15});  // 20 m out, heading out
    if (kind == "bodyless") {
      o.addComponent<FlightController>()->speed = 30.0f;
      return o;
    }
    o.addComponent<BoxCollider>()->setSize({1.2f, 0.5f, 2.0f});
    auto* rb = o.addComponent<Rigidbody>();
    if (kind == "quad") {
      rb->setMass(250.0f);
      rb->setCenterOfMass({0.0f, -0.3f, 0.0f});
      auto* bike = o.addComponent<BikeController>();
      bike->useControls = false;
      bike->throttle = 1.0f;  // full throttle, no steering, all the way
    } else {
      rb->setUseGravity(false);
      auto* flight = o.addComponent<FlightController>();
      flight->speedMax = flight->speed = 32.0f;
    }
    return o;
  }

  GameObject* warning = nullptr;
};

TEST_F(BattleBoundaryTest, AVehicleAtFullThrottleOutwardIsWarnedTurnedBackAndHeldInside) {
  ground(0.0f, {800.0f, 1.0f, 800.0f});
  for (const char* kind : {"quad", "flying bike", "bodyless"}) {
    SCOPED_TRACE(kind);
    BattleBoundary& edge = boundary();
    GameObject& v = vehicle(kind);
    float farthest = 0.0f;
    bool warnedOnce = false, cameBack = false, shown = false, blinkedOff = false;
    for (int i = 0; i < 30 * 50; ++i) {  // 30 s
      frames(1);
      const float d = edge.distance();
      farthest = std::max(farthest, d);
      if (edge.warned()) {
        warnedOnce = true;
        (warning->activeSelf() ? shown : blinkedOff) = true;
      } else {
        EXPECT_FALSE(warning->activeSelf()) << "no warning well inside, at " << d << " m";
        if (warnedOnce && d < 40.0f) cameBack = true;
      }
    }
    EXPECT_TRUE(warnedOnce);
    EXPECT_LT(farthest, 60.0f + 1.5f) << "held at the edge";
    EXPECT_TRUE(cameBack) << "turned round and back into the area";
    EXPECT_TRUE(shown && blinkedOff) << "the warning blinks";
    EXPECT_GT(glm::length(v.transform().position() - glm::vec3(5, 0, -5)), 1.0f) << "still moving";
    v.setActive(false);
    edge.gameObject().setActive(false);
    EXPECT_FALSE(warning->activeSelf()) << "hidden with the level";
  }
}

TEST_F(BattleBoundaryTest, WhereTheCirclePassesTheWorldsEdgeTheEdgeHoldsTheVehicle) {
  // A long level's circle reaches past the end of the sea floor at z = 30: the quad driving out
  // at full throttle stops short of the floor's end instead of driving off it.
  ground(0.0f, {800.0f, 1.0f, 800.0f});
  BattleBoundary& edge = boundary();
  edge.edgeMin = {-400.0f, -400.0f};
  edge.edgeMax = {400.0f, 30.0f};
  edge.edgeWidth = 8.0f;
  GameObject& v = vehicle("quad");
  float farthest = -1e9f;
  bool warned = false;
  for (int i = 0; i < 20 * 50; ++i) {
    frames(1);
    farthest = std::max(farthest, v.transform().position().z);
    warned = warned || edge.warned();
  }
  EXPECT_TRUE(warned);
  EXPECT_LT(farthest, 30.0f + 1.5f) << "held at the world's edge, well inside the 55 m circle";
  EXPECT_LT(v.transform().position().z, 28.0f) << "and turned back from it";
}

TEST_F(BattleBoundaryTest, AVehiclePutOutsideDriftsBackInAndAPausedGameHoldsEverything) {
  BattleBoundary& edge = boundary();
  GameObject& bike = vehicle("flying bike");
  bike.getComponent<FlightController>()->speed = 0.0f;  // hovering, 80 m out
  bike.transform().setPosition({5, 10, 75});
  world.setTimeScale(0.0f);
  frames(50);
  EXPECT_EQ(bike.transform().position(), glm::vec3(5, 10, 75));
  world.setTimeScale(1.0f);
  frames(10 * 50);
  EXPECT_LT(edge.distance(), 60.0f + 0.5f) << "back at the edge, not thrown";
  EXPECT_GT(edge.distance(), 50.0f);
}

}  // namespace
}  // namespace dq::kit::test
