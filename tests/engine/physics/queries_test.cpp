// Overlap, ray and explosion queries: what they see, in which order, and what filters leave out.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace dq::test {
namespace {

class QueriesTest : public PhysicsTest {
 protected:
  // Weightless 1 m boxes on the X axis at 1, 3 and 6 m from the origin.
  void SetUp() override {
    for (float x : {1.0f, 3.0f, 6.0f}) {
      Rigidbody& rb = box("N" + std::to_string(int(x)), {x, 0.0f, 0.0f});
      // Without this, any test that steps would see the boxes fall, and the velocity checks on Y
      // would fail.
      rb.setUseGravity(false);
      // Index 0, 1 and 2 stand for the boxes at 1, 3 and 6 m; the tests rely on that order.
      near.push_back(&rb);
    }
  }
  // Keeps the order of the result, so comparing with a list also checks the order in which the
  // query reports colliders.
  std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    return out;
  }
  std::vector<Rigidbody*> near;
};

TEST_F(QueriesTest, OverlapSphereSeesShapesWithinTheRadius) {
  EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 4.0f)), (std::vector<std::string>{"N1", "N3"}))
      << "the box at 3 reaches in to 2.5; the one at 6 starts at 5.5";
  // The nearest face is at 0.5, so a radius of 0.4 stops just short and the result is empty.
  EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 0.4f)), std::vector<std::string>{});
  EXPECT_EQ(names(physics.overlapSphere({6, 0, 0}, 0.1f)), (std::vector<std::string>{"N6"}))
      << "inside a box";

  // No step runs between the layer change and the query, so the new layer must already count. The
  // mask has bit 2 cleared and the others set, which drops N3 and keeps N1.
  near[1]->gameObject().getComponent<BoxCollider>()->setLayer(2);
  QueryFilter noLayer2;
  noLayer2.layerMask = ~(1u << 2);
  EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 4.0f, noLayer2)),
            (std::vector<std::string>{"N1"}));

  // The zone covers z from -3 to -1, well inside the 4 m radius, so being a trigger is what keeps
  // it out of the first result.
  zone("Zone", {0.0f, 0.0f, -2.0f});
  EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 4.0f)), (std::vector<std::string>{"N1", "N3"}))
      << "triggers are left out unless asked for";
  QueryFilter triggers;
  triggers.includeTriggers = true;
  EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 4.0f, triggers)),
            (std::vector<std::string>{"N1", "N3", "Zone"}));

  // A negative radius or a NaN centre gives an empty result rather than an error.
  EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, -1.0f).empty());
  EXPECT_TRUE(physics.overlapSphere({std::nanf(""), 0, 0}, 4.0f).empty());
  EXPECT_EQ(names(physics.overlapBox({3, 0, 0}, {0.6f, 0.1f, 0.1f})),
            (std::vector<std::string>{"N3"}));
}

TEST_F(QueriesTest, ExplosionPushesBodiesWithinTheRadiusAwayFromTheCentre) {
  GameObject& wall = world.createGameObject("Wall");
  wall.transform().setPosition({0.0f, 0.0f, 2.0f});
  wall.addComponent<BoxCollider>();
  // N1 and N3 are counted. N6 begins at 5.5, beyond the radius; the wall is within it but has no
  // rigidbody to push.
  EXPECT_EQ(physics.explode({0, 0, 0}, 4.0f, 10.0f, 0.0f, ForceMode::Impulse), 2);
  // The push is taken up by the step, so the velocities are read after it.
  steps(1);
  // The falloff uses the distance to the body's centre, not to its nearest face: at 1 m of 4 the
  // impulse is 10 × 0.75 = 7.5, where the face at 0.5 m would give 8.75. The mass is 1, so impulse
  // and velocity change are the same number.
  EXPECT_NEAR(near[0]->velocity().x, 10.0f * (1.0f - 1.0f / 4.0f), 1e-4f)
      << "falls off with distance";
  EXPECT_NEAR(near[1]->velocity().x, 10.0f * (1.0f - 3.0f / 4.0f), 1e-4f);
  EXPECT_EQ(near[2]->velocity(), glm::vec3(0.0f)) << "outside the radius";
  EXPECT_NEAR(near[0]->velocity().y, 0.0f, 1e-6f);
  EXPECT_EQ(wall.transform().position(), glm::vec3(0.0f, 0.0f, 2.0f)) << "static colliders stay";
}

TEST_F(QueriesTest, UpwardsModifierLiftsWhatTheExplosionThrows) {
  // These calls go straight to the bodies, so no overlap query decides who is hit. That lets the
  // test give each body its own centre, radius and lift.
  near[0]->addExplosionForce(10.0f, {0, 0, 0}, 4.0f, 1.0f, ForceMode::Impulse);
  near[1]->addExplosionForce(10.0f, {0, 0, 0}, 0.0f, 0.0f, ForceMode::Impulse);
  near[2]->addExplosionForce(10.0f, {6, 0, 0}, 4.0f, 0.0f, ForceMode::Impulse);
  steps(1);
  // Aimed from one metre below the centre: 45° up for the body a metre away.
  const glm::vec3 v = near[0]->velocity();
  EXPECT_NEAR(v.x, v.y, 1e-4f);
  // The lift changes the direction but not the falloff, which still uses the 1 m to the real
  // centre: 10 × (1 - 1/4) = 7.5. Measured from the lowered point, √2 m away, it would be about
  // 6.5.
  EXPECT_NEAR(glm::length(v), 7.5f, 1e-3f);
  EXPECT_NEAR(near[1]->velocity().x, 10.0f, 1e-4f) << "radius 0: full force at any distance";
  EXPECT_NEAR(near[2]->velocity().y, 10.0f, 1e-4f) << "at the centre itself: straight up";
}

TEST_F(QueriesTest, RaycastFindsTheNearestSurface) {
  ground(-0.5f);
  // The direction has length 2 on purpose. The distance still comes out in metres, from -5 to the
  // face at 0.5, so the length of the direction must not scale it.
  auto hit = physics.raycast({-5.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), "N1");
  EXPECT_EQ(hit->rigidbody, near[0]);
  EXPECT_NEAR(hit->point.x, 0.5f, 1e-4f);
  EXPECT_NEAR(hit->distance, 5.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);

  // At x = 10 the ray passes beyond N6, which ends at 6.5, and still meets the ground, which
  // reaches to 20.
  auto down = physics.raycast({10.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->collider->gameObject().name(), "Ground");
  EXPECT_EQ(down->rigidbody, nullptr);
  EXPECT_NEAR(down->point.y, -0.5f, 1e-4f);
  EXPECT_NEAR(down->normal.y, 1.0f, 1e-4f);

  // The ground is 5.5 m below the start, half a metre more than this ray may travel.
  EXPECT_FALSE(physics.raycast({10.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f).has_value())
      << "too short";
  // A zero or NaN direction counts as a miss.
  EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, 0, 0}).has_value());
  EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, std::nanf(""), 0}).has_value());

  auto all = physics.raycastAll({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject().name(), "N1");
  EXPECT_EQ(all[1].collider->gameObject().name(), "N3");
  EXPECT_EQ(all[2].collider->gameObject().name(), "N6");
  EXPECT_LT(all[0].distance, all[1].distance);

  near[0]->gameObject().getComponent<BoxCollider>()->setLayer(5);
  QueryFilter skip5;
  skip5.layerMask = ~(1u << 5);
  EXPECT_EQ(physics.raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, skip5)
                ->collider->gameObject()
                .name(),
            "N3");

  // The zone spans -3.5 to -2.5, between the ray's start and N1, so it is the nearest hit as soon
  // as triggers are let in.
  zone("Zone", {-3.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(physics.raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})->collider->gameObject().name(),
            "N1");
  QueryFilter triggers;
  triggers.includeTriggers = true;
  EXPECT_EQ(physics.raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, triggers)
                ->collider->gameObject()
                .name(),
            "Zone");
}

TEST_F(QueriesTest, QueriesNameTheChildColliderOfACompound) {
  GameObject& car = world.createGameObject("Car");
  car.transform().setPosition({0.0f, 0.0f, 10.0f});
  // The car has no collider of its own; its shape comes entirely from the two children. Hits must
  // therefore name the child while `rigidbody` points to the parent's.
  auto* rb = car.addComponent<Rigidbody>();
  rb->setUseGravity(false);
  for (float side : {-1.0f, 1.0f}) {
    GameObject& part = world.createGameObject(side < 0 ? "Left" : "Right", &car);
    part.transform().setLocalPosition({side, 0.0f, 0.0f});
    part.addComponent<SphereCollider>()->setRadius(0.4f);
  }
  steps(1);
  auto hit = physics.raycast({1.0f, 5.0f, 10.0f}, {0.0f, -1.0f, 0.0f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), "Right");
  EXPECT_EQ(hit->rigidbody, rb);
  EXPECT_NEAR(hit->point.y, 0.4f, 1e-3f);
  // The sphere reaches x = -1.3 and Left starts at -1.4, while Right is far away, so one part of
  // the body is reported without the other.
  EXPECT_EQ(names(physics.overlapSphere({-1.5f, 0.0f, 10.0f}, 0.2f)),
            (std::vector<std::string>{"Left"}));
  EXPECT_EQ(names(physics.overlapSphere({0.0f, 0.0f, 10.0f}, 1.0f)),
            (std::vector<std::string>{"Left", "Right"}));
}

TEST_F(QueriesTest, DisabledColliderIsGoneAndComesBack) {
  BoxCollider* c = near[0]->gameObject().getComponent<BoxCollider>();
  // Both switches are followed by a ray with no step between, so leaving and rejoining the physics
  // must show in the next query.
  c->setEnabled(false);
  EXPECT_EQ(physics.raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})->collider->gameObject().name(),
            "N3");
  EXPECT_FALSE(c->isInPhysics());
  c->setEnabled(true);
  EXPECT_EQ(physics.raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})->collider->gameObject().name(),
            "N1");
  glm::vec3 lo, hi;
  ASSERT_TRUE(c->bounds(lo, hi));
  EXPECT_NEAR(lo.x, 0.5f, 1e-4f);
  EXPECT_NEAR(hi.x, 1.5f, 1e-4f);
}

// The physics skips bodies whose transforms kept their version; every change that moves a static
// collider's world pose, its own or an ancestor's, must still reach its body by the next step.
TEST_F(QueriesTest, StaticCollidersFollowEveryMoveOfThemselvesAndTheirAncestors) {
  GameObject& base = world.createGameObject("Base");
  base.transform().setPosition({0, 0, 20});
  GameObject& arm = world.createGameObject("Arm", &base);
  arm.transform().setLocalPosition({2, 0, 0});
  GameObject& post = world.createGameObject("Post", &arm);
  post.addComponent<BoxCollider>();
  GameObject& other = world.createGameObject("Other");
  other.transform().setPosition({-10, 0, 20});
  // Looks straight down from 10 m above `p`, and checks the name so that another collider in the
  // way does not pass for the post.
  const auto hitsPostAt = [&](glm::vec3 p) {
    const auto hit = physics.raycast(p + glm::vec3(0, 10, 0), {0, -1, 0}, 20.0f);
    return hit && hit->collider->gameObject().name() == "Post";
  };
  // The changes build on one another: each starts from the hierarchy and poses the previous one
  // left, so their order matters. For example, the fourth puts the post at (-10, 0, 20), and the
  // fifth then moves it to z = 26.
  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"the grandparent moved twice", [&] {
         base.transform().setPosition({5, 0, 20});
         base.transform().setPosition({8, 0, 24});
       }},
      {"the parent turned", [&] { arm.transform().setLocalEulerAngles({0, 90, 0}); }},
      {"the grandparent turned in its own axes", [&] { base.transform().rotate({0, 45, 0}); }},
      {"moved to another parent with its local pose", [&] { post.setParent(&other, false); }},
      {"the new parent moved", [&] { other.transform().translate({0, 0, 6}, false); }},
      {"the parent moved while hidden, then shown", [&] {
         // The step in between lets the physics run while the post is hidden, so the move happens
         // while it is inactive and must be picked up when it is shown again.
         other.setActive(false);
         world.step(kStep);
         other.transform().setPosition({-20, 0, 30});
         other.setActive(true);
       }},
      {"back under the arm, keeping its world pose", [&] { post.setParent(&arm); }},
      {"the arm scaled", [&] { arm.transform().setLocalScale({3, 1, 3}); }},
  };
  for (const auto& [what, apply] : changes) {
    const glm::vec3 before = post.transform().position();
    // This step brings the body up to date before the change, so the step after it has to notice
    // that change by itself.
    steps(1);
    apply();
    steps(1);
    const glm::vec3 now = post.transform().position();
    EXPECT_TRUE(hitsPostAt(now)) << what;
    // After a turn or a short move the box may still cover its old spot, so the old place is
    // checked for longer moves. Turning the base by 45° shifts the post by about 1.5 m and is
    // skipped here.
    if (glm::distance(before, now) > 2.0f) {
      EXPECT_FALSE(hitsPostAt(before)) << what;
    }
  }
  // The post took its unturned local pose to the other parent and kept its world pose on the way
  // back, so its box lies along the world axes and the width on X is simply 1 m × 3.
  glm::vec3 lo, hi;
  ASSERT_TRUE(post.getComponent<BoxCollider>()->bounds(lo, hi));
  EXPECT_NEAR(hi.x - lo.x, 3.0f, 1e-3f) << "built again at the arm's scale";
}

}  // namespace
}  // namespace dq::test
