// Enemy flight AI (battle area, chasing, firing) and the radar map's dots.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/battle_area.h"
#include "toolkit/enemy_flight_ai.h"
#include "toolkit/projectile.h"
#include "toolkit/radar_map.h"
#include "toolkit/weapon_launcher.h"

namespace dq::kit::test {
namespace {

// Runs enemy cars and a radar map in a stepped world and checks how they move, fire and draw.
// Arena supplies the battle centre and the fixed-floor flag that the flight AI reads. The fixture
// builds a car with a gun below it, or a radar on a canvas, while target() adds a player whose
// DamageRecorder lists the hits it took. Tests then alter the scene or the AI's fields between
// calls to frames, at 0.02 s a frame, and compare positions, shot counts and dots.
class Arena : public Component, public BattleArea {
 public:
  bool floor = true;
  glm::vec3 battleCentre() const override { return transform().position(); }
  bool fixedFloor() const override { return floor; }
};

class EnemyAiTest : public KitTest {
 protected:
  // The gun sits 1.8 ahead of the car's centre, beyond the collider's front at 1.5, so rounds
  // start outside the car itself. The AI is added last, when body and gun are in place, and its
  // launcher is left unset because the AI looks for one below the car.
  EnemyFlightAI& enemy(glm::vec3 at) {
    GameObject& o = world.createGameObject("EnemyCar");
    o.setTag("Enemy");
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>()->setSize({2.0f, 1.0f, 3.0f});
    o.addComponent<Rigidbody>()->setMass(500.0f);
    GameObject& gun = world.createGameObject("Gun", &o);
    gun.transform().setLocalPosition({0, 0.8f, 1.8f});
    auto* w = gun.addComponent<WeaponLauncher>();
    // At speed 60 with a lifetime of 1 a round gets about 60 m, which limits how far away a target
    // can be hit.
    w->projectile = prefab("EnemyRound", R"({"name": "EnemyRound", "tag": "EnemyBullet",
        "components": [{"class": "Projectile", "settings": {"speed": 60, "lifetime": 1}}]})");
    w->fireInterval = 0.5f;
    *w->targetTags = {"Player"};
    return *o.addComponent<EnemyFlightAI>();
  }

  /// A 200-unit radar of 100 m range on a canvas, tracking a new object "Bike".
  RadarMap& radarOnBike() {
    GameObject& canvas = world.createGameObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& mapObject = world.createGameObject("Map", &canvas);
    mapObject.addComponent<UiRect>()->sizeDelta = {200, 200};
    auto* radar = mapObject.addComponent<RadarMap>();
    // 100 m reach the edge of a map 200 units wide, so one metre is one unit and dot positions can
    // be read as metres.
    radar->range = 100.0f;
    radar->setTarget(&world.createGameObject("Bike"));
    return *radar;
  }
};

TEST_F(EnemyAiTest, UsesTheFirstBattleAreaAndChasesThePlayerOnTheFloor) {
  ground();
  GameObject& centre = world.createGameObject("Centre");
  centre.transform().setPosition({5, 0, 5});
  centre.addComponent<Arena>();
  // The second area differs in both centre and floor flag, so the checks below would fail if it
  // were the one used.
  world.createGameObject("Second").addComponent<Arena>()->floor = false;
  GameObject& player = target("Bike", {0, 1, 60}, "Player", false);
  EnemyFlightAI& ai = enemy({0, 0.5f, 0});
  frames(1);
  EXPECT_EQ(ai.centre(), glm::vec3(5, 0, 5));
  EXPECT_TRUE(ai.fixedFloor());
  const float before = glm::distance(ai.transform().position(), player.transform().position());
  frames(100);
  const float after = glm::distance(ai.transform().position(), player.transform().position());
  // 100 frames are 2 s, so the car has to close in at more than 10 m/s on average.
  EXPECT_LT(after, before - 20.0f) << "closing in";
  EXPECT_LT(ai.transform().position().y, 1.0f) << "still on the floor";
  EXPECT_NEAR(ai.transform().up().y, 1.0f, 0.02f);
}

// A wall stands between the car and the player. Looking ahead every step or only every third,
// the car turns off before it reaches the wall and keeps the turn while the wall is ahead.
TEST_F(EnemyAiTest, TurnsOffBeforeAWallAheadLookingEveryStepOrOnACadence) {
  for (int every : {1, 3}) {
    SCOPED_TRACE("a look every " + std::to_string(every) + " steps");
    ground();
    target("Bike", {0, 1, 80}, "Player", false);
    GameObject& wall = world.createGameObject("Wall");
    wall.transform().setPosition({0, 2, 20});
    wall.addComponent<BoxCollider>()->setSize({40, 4, 1});
    EnemyFlightAI& ai = enemy({0, 0.5f, 0});
    ai.avoidEvery = every;
    float turned = 0.0f;
    // The loop ends after 1.8 s or once the car is close to the wall, whichever comes first, so a
    // car that fails to turn cannot run on.
    for (int i = 0; i < 90 && ai.transform().position().z < 18.5f; ++i) {
      frames(1);
      const glm::vec3 f = ai.transform().forward();
      // The largest angle off +Z seen so far, to either side: a forward of (0.5, 0, 0.87) counts
      // as 30 degrees. Height is left out.
      turned = std::max(turned, glm::degrees(std::atan2(std::fabs(f.x), f.z)));
    }
    EXPECT_GT(turned, 25.0f) << "it turned away from the wall";
    // The next cadence needs the same empty scene, or findWithTag and find could return leftovers.
    // The list is filled before the loop starts, so the lookups are done before anything is
    // destroyed.
    for (GameObject* o : {&wall, &ai.gameObject(), world.findWithTag("Player"), world.find("Ground")})
      world.destroy(*o);
    frames(1);
  }
}

TEST_F(EnemyAiTest, FiresOnlyWhenItsGunIsEnabledAndThePlayerIsInFront) {
  ground(-0.5f);
  GameObject& player = target("Bike", {0, 0, 30}, "Player", false);
  EnemyFlightAI& ai = enemy({0, 0, 0});
  // A standing car keeps the distance at 30 m, so only the gun's state and the direction of the
  // player decide whether it fires.
  ai.speed = 0.0f;
  WeaponLauncher* gun = ai.gameObject().find("Gun")->getComponent<WeaponLauncher>();
  gun->setEnabled(false);
  // 30 frames are 0.6 s, longer than the fire interval, so an enabled gun would have fired by now.
  frames(30);
  EXPECT_EQ(ai.launcher.get(), gun) << "found below the car";
  EXPECT_EQ(gun->shotsFired(), 0);
  gun->setEnabled(true);
  frames(30);
  // In 0.6 s there is room for a shot at the start and one 0.5 s later, but not for a third.
  EXPECT_EQ(gun->shotsFired(), 2) << "at its own fire interval of 0.5 s";
  gun->setEnabled(false);
  // A round needs about 0.5 s for the 30 m. With the gun off, these 0.6 s let the last one land
  // without adding new ones.
  frames(30);
  // The recorded name is the car's and not the gun's, so a hit is credited to the vehicle that
  // carries the launcher.
  EXPECT_EQ(player.getComponent<DamageRecorder>()->hits,
            std::vector<std::string>(2, "20 by EnemyCar"))
      << "aimed at the bike, and every round hit";

  player.transform().setPosition({0, 0, -30});  // behind: it must turn first
  const int fired = gun->shotsFired();
  // Unable to turn, the car cannot bring its gun round to the player behind it, so the count must
  // not change.
  ai.turnRate = 0.0f;
  frames(30);
  EXPECT_EQ(gun->shotsFired(), fired);
}

TEST_F(EnemyAiTest, AttackRunsPassTheTargetRunOutAndComeBackFiring) {
  ground(-0.5f);
  GameObject& player = target("Bike", {0, 0, 40}, "Player", false);
  EnemyFlightAI& ai = enemy({0, 0, 0});
  ai.attackRuns = true;
  // A pass counts as close at half of this, 8 m. The checks below allow 0.5 m around 8 and 38,
  // about two frames of travel at 12 m/s.
  ai.circleDistance = 16.0f;
  ai.runOutDistance = 38.0f;
  ai.speed = 12.0f;
  WeaponLauncher* gun = ai.gameObject().find("Gun")->getComponent<WeaponLauncher>();
  // Distance over the ground only, so a difference in height does not blur the limits.
  auto flatDistance = [&] {
    glm::vec3 d = player.transform().position() - ai.transform().position();
    d.y = 0.0f;
    return glm::length(d);
  };
  // Three whole runs: each comes within 8 m, turns away, gets past 38 m and turns back in.
  int passes = 0;
  int runOuts = 0;
  bool out = false;
  float nearest = 1e9f;
  // 3000 frames are one minute, a cap that keeps the test from hanging if the car never completes
  // its runs.
  for (int i = 0; i < 3000 && runOuts < 3; ++i) {
    frames(1);
    nearest = std::min(nearest, flatDistance());
    // Distances are checked only in the frame where the state flips. Turning true ends a pass,
    // turning false ends a run-out.
    if (ai.runningOut() != out) {
      out = ai.runningOut();
      (out ? passes : runOuts) += 1;
      if (out) EXPECT_LT(flatDistance(), 8.5f) << "a pass comes close";
      else EXPECT_GT(flatDistance(), 37.5f) << "a run-out goes far";
    }
  }
  EXPECT_EQ(runOuts, 3);
  EXPECT_GE(passes, 3);
  EXPECT_GE(gun->shotsFired(), 3) << "on the way in the gun is on the target";
  EXPECT_LT(nearest, 8.5f);
}

TEST_F(EnemyAiTest, DisengagedItStopsWithinItsStopTimeHoldsItsFireAndTakesUpTheHuntAgain) {
  ground(-0.5f);
  GameObject& player = target("Bike", {0, 0, 60}, "Player", false);
  EnemyFlightAI& ai = enemy({0, 0, 0});
  ai.speed = 12.0f;
  ai.stopTime = 1.0f;
  WeaponLauncher* gun = ai.gameObject().find("Gun")->getComponent<WeaponLauncher>();
  auto* rb = ai.gameObject().getComponent<Rigidbody>();
  frames(50);
  EXPECT_GT(gun->shotsFired(), 0) << "running at the bike with its gun on it";
  ai.engaged = false;
  const int fired = gun->shotsFired();
  frames(25);
  const float half = glm::length(glm::vec2(rb->velocity().x, rb->velocity().z));
  // Slowing evenly from 12 m/s over 1 s leaves 6 after 25 frames. The next 30 frames go past the
  // full stop time, to 1.1 s.
  EXPECT_NEAR(half, 6.0f, 0.6f) << "half way to a stop after half its stop time";
  frames(30);
  EXPECT_LT(glm::length(rb->velocity()), 0.2f) << "stopped";
  const glm::vec3 stoppedAt = ai.transform().position();
  const glm::vec3 facing = ai.transform().forward();
  // 4 s are eight fire intervals, ample time for a shot, a drift or a turn to show up.
  frames(200);
  EXPECT_EQ(gun->shotsFired(), fired) << "the bike is in front and in range, yet no shot";
  EXPECT_EQ(ai.target.get(), nullptr);
  EXPECT_LT(glm::distance(ai.transform().position(), stoppedAt), 0.1f) << "holds its ground";
  EXPECT_GT(glm::dot(ai.transform().forward(), facing), 0.999f) << "and does not turn on the spot";
  // Equal numbers show that the rounds fired earlier hit and that none followed after the car was
  // disengaged.
  EXPECT_EQ(player.getComponent<DamageRecorder>()->hits.size(), size_t(fired))
      << "only the rounds fired before";

  ai.engaged = true;
  frames(50);
  EXPECT_EQ(ai.target.get(), &player);
  EXPECT_GT(gun->shotsFired(), fired);
}

TEST_F(EnemyAiTest, FliesAtThePlayersHeightWhenTheFloorIsNotFixed) {
  GameObject& centre = world.createGameObject("Centre");
  centre.addComponent<Arena>()->floor = false;
  GameObject& player = target("Bike", {0, 25, 80}, "Player", false);
  EnemyFlightAI& ai = enemy({0, 5, 0});
  // There is no ground in this test, so gravity would pull the car down while it climbs.
  ai.gameObject().getComponent<Rigidbody>()->setUseGravity(false);
  frames(200);
  EXPECT_FALSE(ai.fixedFloor());
  // The car aims about 2 m above the player, so from a start at 5 it has to reach somewhere
  // between 24 and 30.
  EXPECT_NEAR(ai.transform().position().y, player.transform().position().y + 2.0f, 3.0f);
}

TEST_F(EnemyAiTest, TheRadarShowsTaggedVehiclesInRangeTurnedWithTheTrackedObject) {
  RadarMap* radar = &radarOnBike();
  GameObject& mapObject = radar->gameObject();
  radar->target->transform().setEulerAngles({0, 90, 0});  // facing +X
  GameObject& ahead = world.createGameObject("Ahead");
  ahead.setTag("Enemy");
  ahead.transform().setPosition({50, 0, 0});
  GameObject& left = world.createGameObject("Left");
  left.setTag("Enemy");
  left.transform().setPosition({0, 0, 100});
  // At 150 m this one is out of range, and the traffic car carries another tag, so neither adds a
  // dot.
  world.createGameObject("Far").setTag("Enemy");
  world.find("Far")->transform().setPosition({0, 0, -150});
  world.createGameObject("Traffic").setTag("TrafficCar");
  frames(1);
  ASSERT_EQ(radar->shownDots(), 2);
  // Dots are children of the map in the order the vehicles were found: 0 is Ahead and 1 is Left.
  auto dotAt = [&](size_t i) {
    return mapObject.children()[i]->getComponent<UiRect>()->anchoredPosition();
  };
  EXPECT_NEAR(dotAt(0).x, 0.0f, 1e-3f);
  EXPECT_NEAR(dotAt(0).y, 50.0f, 1e-3f) << "ahead is up, half way to the edge";
  EXPECT_NEAR(dotAt(1).x, -100.0f, 1e-3f)
      << "north of an east-facing bike is to its left, on the edge";

  world.destroy(ahead);
  // The remaining vehicle moves up to dot 0. Dot 1 stays as a hidden child, ready for use again.
  frames(2);
  EXPECT_EQ(radar->shownDots(), 1);
  EXPECT_FALSE(mapObject.children()[1]->activeSelf()) << "unused dots are hidden";
  radar->setTarget(nullptr);
  frames(1);
  EXPECT_EQ(radar->shownDots(), 0);
}

TEST_F(EnemyAiTest, TheRadarMarksTheObjectiveAndHoldsItOnTheRimWhenFar) {
  RadarMap* radar = &radarOnBike();
  GameObject& mapObject = radar->gameObject();
  GameObject& pad = world.createGameObject("Pad");
  pad.transform().setPosition({0, 0, 40});
  radar->objective = &pad;
  frames(1);
  ASSERT_TRUE(radar->objectiveShown());
  EXPECT_EQ(radar->shownDots(), 0) << "the objective is no enemy dot";
  // No enemy has been shown yet, so the marker is the map's first child.
  GameObject* marker = mapObject.children()[0];
  EXPECT_NEAR(marker->getComponent<UiRect>()->anchoredPosition().y, 40.0f, 1e-3f);
  pad.transform().setPosition({-300, 0, 0});
  frames(1);
  // At 300 m the offset is cut to the rim and then moved in by half the marker's size, so the
  // whole marker stays on the map.
  EXPECT_NEAR(marker->getComponent<UiRect>()->anchoredPosition().x, -(100.0f - radar->objectiveSize / 2),
              1e-3f)
      << "far to the left: just inside the rim, to the left";
  pad.setActive(false);
  frames(1);
  EXPECT_FALSE(radar->objectiveShown());
  EXPECT_FALSE(marker->activeSelf());
}

}  // namespace
}  // namespace dq::kit::test
