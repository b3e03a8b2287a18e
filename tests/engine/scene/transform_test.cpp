// Transform math: Euler angles, parents, own-frame moves and look-at.
#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace dq {
namespace {

void expectVec(glm::vec3 got, glm::vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Transform, EulerRoundTripsAndAxes) {
  for (glm::vec3 e : {glm::vec3(0, 90, 0), glm::vec3(30, 45, 60), glm::vec3(350, 10, 200), glm::vec3(0, 0, 0),
                      glm::vec3(80, 270, 5)}) {
    expectVec(Transform::toEuler(Transform::fromEuler(e)), e, 1e-3f);
  }
  // Yaw 90 turns forward (+Z) to +X; pitch 90 turns forward down.
  expectVec(Transform::fromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  expectVec(Transform::fromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
  // Negative angles come back in [0, 360).
  expectVec(Transform::toEuler(Transform::fromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST(Transform, ParentChainAndReparentingKeepsWorldPose) {
  World world;
  auto& p = world.createGameObject("p");
  p.transform().setPosition({10, 0, 0});
  p.transform().setEulerAngles({0, 90, 0});
  p.transform().setLocalScale({2, 2, 2});
  auto& c = world.createGameObject("c", &p);
  c.transform().setLocalPosition({0, 0, 1});
  expectVec(c.transform().position(), {12, 0, 0});
  expectVec(c.transform().forward(), {1, 0, 0});

  auto& other = world.createGameObject("o");
  other.transform().setPosition({0, 5, 0});
  c.setParent(&other);
  expectVec(c.transform().position(), {12, 0, 0});
  expectVec(c.transform().localPosition(), {12, -5, 0});
  expectVec(c.transform().eulerAngles(), {0, 90, 0}, 1e-3f);

  c.setParent(&p, false);
  expectVec(c.transform().localPosition(), {12, -5, 0});
}

TEST(Transform, MovesInOwnFrameAndLooksAt) {
  World world;
  auto& o = world.createGameObject("o");
  o.transform().setEulerAngles({0, 90, 0});
  o.transform().translate({0, 0, 2});
  expectVec(o.transform().position(), {2, 0, 0});
  o.transform().translate({0, 0, 2}, false);
  expectVec(o.transform().position(), {2, 0, 2});
  o.transform().lookAt({2, 0, -10});
  expectVec(o.transform().forward(), {0, 0, -1});
  expectVec(o.transform().up(), {0, 1, 0});
  o.transform().rotate({0, 90, 0});
  expectVec(o.transform().forward(), {-1, 0, 0});
}

}  // namespace
}  // namespace dq
