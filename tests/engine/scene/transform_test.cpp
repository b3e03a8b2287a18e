// Transform math: Euler angles, parents, own-frame moves and look-at; the kept world poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace dq {
namespace {

// Compares transforms with hand-worked poses and, for the poses kept between reads, with a
// recomputation from local values. The fresh functions climb the parent chain on each call, and
// expectFreshPose sets an object's pose reads against them, so a kept value that missed a change
// shows up. The later tests also watch version(), which must differ after a change that can move
// the object and stay put otherwise. Vectors are compared per component with a tolerance, since
// rotations bring floating-point rounding.
void expectVec(glm::vec3 got, glm::vec3 want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(Transform, EulerRoundTripsAndAxes) {
  // Angles are compared, not rotations, so toEuler has to return the very triple that went in
  // although others describe the same rotation. The inputs therefore lie in [0, 360), with pitch
  // no more than 80 degrees from level (350 is -10).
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
  // The child's (0, 0, 1) is doubled by the parent's scale to (0, 0, 2), turned by yaw 90 to (2,
  // 0, 0), then shifted by 10 along X.
  expectVec(c.transform().position(), {12, 0, 0});
  expectVec(c.transform().forward(), {1, 0, 0});

  auto& other = world.createGameObject("o");
  other.transform().setPosition({0, 5, 0});
  c.setParent(&other);
  expectVec(c.transform().position(), {12, 0, 0});
  expectVec(c.transform().localPosition(), {12, -5, 0});
  expectVec(c.transform().eulerAngles(), {0, 90, 0}, 1e-3f);

  // With false the local values stay and the world pose jumps: (12, -5, 0) under p now means (10,
  // -10, -24).
  c.setParent(&p, false);
  expectVec(c.transform().localPosition(), {12, -5, 0});
}

TEST(Transform, MovesInOwnFrameAndLooksAt) {
  World world;
  auto& o = world.createGameObject("o");
  o.transform().setEulerAngles({0, 90, 0});
  // After yaw 90 the object's own +Z is world +X, so this goes to (2, 0, 0); with false below, the
  // same vector follows world Z.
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

// The world matrix composed from the local values up the chain, as if nothing were kept.
glm::mat4 freshLocalToWorld(const GameObject& o) {
  const Transform& t = o.transform();
  // Scale applies first, then rotation, then translation, and the parent's matrix multiplies from
  // the left; another order would turn or stretch the offset.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  return o.parent() ? freshLocalToWorld(*o.parent()) * local : local;
}

// Rotations are multiplied apart from the matrix, whose axes carry scale and can be sheared when
// an unevenly scaled parent has a turned child.
glm::quat freshRotation(const GameObject& o) {
  return o.parent() ? freshRotation(*o.parent()) * o.transform().localRotation() : o.transform().localRotation();
}

glm::vec3 freshScale(const GameObject& o) {
  return o.parent() ? freshScale(*o.parent()) * o.transform().localScale() : o.transform().localScale();
}

// Every pose read of `o` against the fresh computation.
void expectFreshPose(const GameObject& o, const std::string& after) {
  SCOPED_TRACE(o.name() + " after " + after);
  const Transform& t = o.transform();
  const glm::mat4 want = freshLocalToWorld(o);
  for (int c = 0; c < 4; ++c) expectVec(glm::vec3(t.localToWorld()[c]), glm::vec3(want[c]), 1e-4f);
  expectVec(t.position(), glm::vec3(want[3]));
  expectVec(t.transformPoint({1, 2, 3}), glm::vec3(want * glm::vec4(1, 2, 3, 1)));
  expectVec(t.inverseTransformPoint(glm::vec3(want * glm::vec4(1, 2, 3, 1))), {1, 2, 3}, 1e-3f);
  const glm::quat r = freshRotation(o);
  expectVec(t.forward(), r * glm::vec3(0, 0, 1));
  expectVec(t.up(), r * glm::vec3(0, 1, 0));
  expectVec(t.lossyScale(), freshScale(o));
}

// A chain root / mid / leaf with a second child beside mid, and a root of its own elsewhere. Each
// change is made after every pose has been read (so all are kept), then every object is checked,
// and the version must have moved exactly on the objects the change can have moved.
TEST(Transform, KeptWorldPosesFollowEveryKindOfChange) {
  World world;
  GameObject& root = world.createGameObject("root");
  GameObject& mid = world.createGameObject("mid", &root);
  GameObject& leaf = world.createGameObject("leaf", &mid);
  GameObject& side = world.createGameObject("side", &root);
  GameObject& other = world.createGameObject("other");
  root.transform().setPosition({1, 2, 3});
  root.transform().setEulerAngles({10, 20, 30});
  mid.transform().setLocalPosition({0, 1, 0});
  mid.transform().setLocalScale({2, 1, 1});
  leaf.transform().setLocalPosition({0, 0, 2});
  side.transform().setLocalPosition({3, 0, 0});
  other.transform().setPosition({-5, 0, 0});
  other.transform().setEulerAngles({0, 45, 0});
  const std::vector<GameObject*> all{&root, &mid, &leaf, &side, &other};

  struct Change {
    std::string what;
    std::function<void()> apply;
    // A reparenting that keeps the world pose is listed here too, as the version moves on even
    // when the pose comes out equal.
    std::vector<GameObject*> moved;  // whose world pose may change
  };
  // The changes run in order on one tree, and a row's expected set depends on the parents left by
  // those before. mid hangs under other for a while and then under side, which is why moving root
  // in the last rows reaches mid and leaf again.
  const std::vector<Change> changes{
      {"root local position", [&] { root.transform().setLocalPosition({4, 0, 0}); }, {&root, &mid, &leaf, &side}},
      {"root rotation", [&] { root.transform().setRotation(Transform::fromEuler({0, 90, 0})); }, {&root, &mid, &leaf, &side}},
      {"mid local rotation", [&] { mid.transform().setLocalRotation(Transform::fromEuler({45, 0, 0})); }, {&mid, &leaf}},
      {"mid local euler angles", [&] { mid.transform().setLocalEulerAngles({0, 0, 60}); }, {&mid, &leaf}},
      {"mid scale", [&] { mid.transform().setLocalScale({1, 3, 0.5f}); }, {&mid, &leaf}},
      {"leaf world position", [&] { leaf.transform().setPosition({7, 7, 7}); }, {&leaf}},
      {"leaf world euler angles", [&] { leaf.transform().setEulerAngles({0, 30, 0}); }, {&leaf}},
      {"mid translate in own axes", [&] { mid.transform().translate({0, 0, 1}); }, {&mid, &leaf}},
      {"mid translate in world axes", [&] { mid.transform().translate({1, 0, 0}, false); }, {&mid, &leaf}},
      {"root rotate in own axes", [&] { root.transform().rotate({0, 15, 0}); }, {&root, &mid, &leaf, &side}},
      {"mid rotate in world axes", [&] { mid.transform().rotate({0, 0, 20}, false); }, {&mid, &leaf}},
      {"leaf look at", [&] { leaf.transform().lookAt({0, 10, 0}); }, {&leaf}},
      {"mid to other, keeping its world pose", [&] { mid.setParent(&other); }, {&mid, &leaf}},
      {"other moved with mid under it", [&] { other.transform().setPosition({0, -3, 1}); }, {&other, &mid, &leaf}},
      {"mid to side, keeping its local pose", [&] { mid.setParent(&side, false); }, {&mid, &leaf}},
      {"leaf made a root", [&] { leaf.setParent(nullptr); }, {&leaf}},
      {"leaf back under mid, local pose kept", [&] { leaf.setParent(&mid, false); }, {&leaf}},
      {"side hidden, then root moved", [&] {
         // mid and leaf are under side by now; all three are inactive, yet the move of root must
         // still reach them.
         side.setActive(false);
         root.transform().setLocalPosition({0, 0, -4});
       }, {&root, &mid, &leaf, &side}},
      {"side shown again", [&] { side.setActive(true); }, {}},
      {"root scaled", [&] { root.transform().setLocalScale({0.5f, 0.5f, 0.5f}); }, {&root, &mid, &leaf, &side}},
  };
  for (const Change& change : changes) {
    std::vector<uint32_t> before;
    for (GameObject* o : all) {
      // A pose never read has nothing kept that could go stale, so without this read a missed
      // change could pass unnoticed.
      o->transform().localToWorld();  // everything kept before the change
      before.push_back(o->transform().version());
    }
    change.apply();
    for (size_t i = 0; i < all.size(); ++i) {
      expectFreshPose(*all[i], change.what);
      const bool moved = std::find(change.moved.begin(), change.moved.end(), all[i]) != change.moved.end();
      // Checked both ways: a moved object with an old version fails, and so does an unmoved one
      // with a new version, such as side when only mid turns.
      EXPECT_EQ(all[i]->transform().version() != before[i], moved) << all[i]->name() << " after " << change.what;
    }
  }
}

// A parent moved twice before anything reads the child: the child's version must still move on
// for a reader that saw it before the first move (the physics reads versions, not poses).
TEST(Transform, VersionMovesOnForEveryChangeSinceItWasRead) {
  World world;
  GameObject& p = world.createGameObject("p");
  GameObject& c = world.createGameObject("c", &p);
  const uint32_t seen = c.transform().version();
  p.transform().setPosition({1, 0, 0});
  const uint32_t afterFirst = c.transform().version();
  EXPECT_NE(afterFirst, seen);
  p.transform().setPosition({2, 0, 0});
  p.transform().setPosition({3, 0, 0});
  EXPECT_NE(c.transform().version(), afterFirst);
  expectFreshPose(c, "two moves of the parent");
  // glm::quat takes w first, so this is no rotation. The copy's child is then checked along its
  // own parents, where a pose carried over from the source would show the old place.
  const GameObject& copy = world.instantiate(p, {0, 5, 0}, glm::quat(1, 0, 0, 0));
  expectFreshPose(*copy.child(0), "a copy placed elsewhere");
}

}  // namespace
}  // namespace dq
