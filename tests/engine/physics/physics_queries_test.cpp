// The queries on their own over the physics' Bullet world: layer masks per collider (also per part
// of a compound), triggers in or out, and when waiting colliders are given their bodies.
#include "engine/physics/physics_queries.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/physics_test_support.h"

namespace dq::test {
namespace {

using Names = std::vector<std::string>;

// On the X axis: a static box on layer 1 at 2 m; a car at 5 m made of a body part (layer 0) and a
// roof on a child object (layer 3) one metre up; a trigger zone riding on the car at 8 m (layer 0).
class PhysicsQueriesTest : public PhysicsTest {
 protected:
  PhysicsQueriesTest() {
    GameObject& wall = world.createGameObject("Wall");
    wall.transform().setPosition({2.0f, 0.0f, 0.0f});
    wall.addComponent<BoxCollider>()->setLayer(1);

    GameObject& car = world.createGameObject("Car");
    car.transform().setPosition({5.0f, 0.0f, 0.0f});
    car.addComponent<BoxCollider>();
    car.addComponent<Rigidbody>()->setUseGravity(false);
    GameObject& roof = world.createGameObject("Roof");
    roof.setParent(&car, false);
    roof.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    roof.addComponent<BoxCollider>()->setLayer(3);

    GameObject& z = zone("Zone", {8.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 1.0f});
    z.setParent(&car, true);
  }

  static Names names(const std::vector<Collider*>& cs) {
    Names out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    return out;
  }
  static Names names(const std::vector<RaycastHit>& hits) {
    Names out;
    for (auto& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
  }

  int prepared = 0;  // how often the queries asked for waiting colliders to be placed
  PhysicsQueries queries{*physics.bulletWorld(), [this] { ++prepared; }};
};

TEST_F(PhysicsQueriesTest, FiltersLeaveOutLayersAndTriggersPerCollider) {
  steps(1);  // every body made: the car's first (a rigidbody), then the wall's and the zone's
  QueryFilter all;
  all.includeTriggers = true;
  QueryFilter noRoof;
  noRoof.layerMask = ~(1u << 3);
  QueryFilter roofOnly;
  roofOnly.layerMask = 1u << 3;
  roofOnly.includeTriggers = true;
  QueryFilter noWall = noRoof;
  noWall.layerMask &= ~(1u << 1);
  struct Case {
    const char* name;
    QueryFilter filter;
    Names sphere;    // a sphere of 10 m at the origin: by the order the bodies were made
    Names rayAlong;  // along +X from the origin: nearest first
    Names rayHigh;   // along +X from x = 3 at the height of the roof
  };
  const std::vector<Case> cases = {
      {"the default leaves out triggers", {}, {"Car", "Roof", "Wall"}, {"Wall", "Car"}, {"Roof"}},
      {"triggers in",
       all,
       {"Car", "Roof", "Wall", "Zone"},
       {"Wall", "Car", "Zone"},
       {"Roof", "Zone"}},
      {"one part of a compound left out", noRoof, {"Car", "Wall"}, {"Wall", "Car"}, {}},
      {"only the roof's layer", roofOnly, {"Roof"}, {}, {"Roof"}},
      {"two layers left out", noWall, {"Car"}, {"Car"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(names(queries.overlapSphere({0, 0, 0}, 10.0f, c.filter)), c.sphere);
    EXPECT_EQ(names(queries.raycastAll({0, 0, 0}, {1, 0, 0}, 20.0f, c.filter)), c.rayAlong);
    EXPECT_EQ(names(queries.raycastAll({3, 1, 0}, {1, 0, 0}, 20.0f, c.filter)), c.rayHigh);
    const auto first = queries.raycast({0, 0, 0}, {1, 0, 0}, 20.0f, c.filter);
    EXPECT_EQ(first ? first->collider->gameObject().name() : "",
              c.rayAlong.empty() ? "" : c.rayAlong[0]);
  }
}

TEST_F(PhysicsQueriesTest, ExplosionNeverCountsTriggersAndPushesEachBodyOnce) {
  steps(1);
  QueryFilter all;
  all.includeTriggers = true;
  EXPECT_EQ(queries.explode({5, 0, 0}, 5.0f, 1.0f, 0.0f, ForceMode::Impulse, all), 1)
      << "the car once, for its body and its roof; not for the zone riding on it; the wall is "
         "static";
  QueryFilter wallOnly;
  wallOnly.layerMask = 1u << 1;
  EXPECT_EQ(queries.explode({5, 0, 0}, 5.0f, 1.0f, 0.0f, ForceMode::Impulse, wallOnly), 0);
}

TEST_F(PhysicsQueriesTest, OnlyQueriesThatLookPlaceWaitingCollidersFirst) {
  struct Case {
    const char* name;
    std::function<void()> query;
    bool looks;
  };
  const std::vector<Case> cases = {
      {"sphere",
       [&] {
         queries.overlapSphere({0, 0, 0}, 1.0f, {});
       },
       true},
      {"sphere of no size",
       [&] {
         queries.overlapSphere({0, 0, 0}, 0.0f, {});
       },
       false},
      {"box",
       [&] {
         queries.overlapBox({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), {});
       },
       true},
      {"flat box",
       [&] {
         queries.overlapBox({0, 0, 0}, {1, 0, 1}, glm::quat(1, 0, 0, 0), {});
       },
       false},
      {"ray",
       [&] {
         queries.raycast({0, 0, 0}, {0, 0, 1}, 5.0f, {});
       },
       true},
      {"ray without a direction",
       [&] {
         queries.raycast({0, 0, 0}, {0, 0, 0}, 5.0f, {});
       },
       false},
      {"rays of no length",
       [&] {
         queries.raycastAll({0, 0, 0}, {0, 0, 1}, 0.0f, {});
       },
       false},
      {"explosion",
       [&] {
         queries.explode({0, 0, 0}, 2.0f, 1.0f, 0.0f, ForceMode::Force, {});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepared = 0;
    c.query();
    EXPECT_EQ(prepared, c.looks ? 1 : 0);
  }
}

TEST_F(PhysicsQueriesTest, AQueryThroughThePhysicsSeesCollidersEnabledJustBefore) {
  GameObject& late = world.createGameObject("Late");
  late.transform().setPosition({0.0f, 0.0f, 3.0f});
  late.addComponent<SphereCollider>();
  EXPECT_EQ(names(physics.overlapSphere({0, 0, 3}, 0.1f)), Names{"Late"})
      << "no step ran since it was enabled";
}

}  // namespace
}  // namespace dq::test
