// The ground a vehicle's contact shadow lies on comes from the physics: the nearest solid surface
// straight below, past the vehicle's own colliders (body, wheels on child objects) and triggers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_components.h"
#include "engine/render/contact_shadow.h"
#include "tests/engine/physics/physics_test_support.h"

namespace dq::test {
namespace {

using ContactShadowGroundTest = PhysicsTest;

TEST_F(ContactShadowGroundTest, FindsTheGroundBelowPastTheVehiclesOwnColliders) {
  registerPhysicsComponents();  // installs the probe
  ground(0.0f);
  GameObject& ramp = world.createGameObject("Ramp");  // a block on the ground, off to the side
  ramp.transform().setPosition({5, 0.5f, 0});
  ramp.addComponent<BoxCollider>();
  GameObject& zone = world.createGameObject("Zone");  // a trigger the car drives through
  zone.transform().setPosition({0, 1, 0});
  zone.addComponent<BoxCollider>()->setSize({4, 2, 4});
  zone.getComponent<BoxCollider>()->setTrigger(true);

  Rigidbody& car = box("Car", {0, 1.2f, 0}, 500.0f);
  car.setKinematic(true);
  GameObject& wheel = world.createGameObject("Wheel");
  wheel.setParent(&car.gameObject());
  wheel.transform().setLocalPosition({0, -0.6f, 0});
  wheel.addComponent<SphereCollider>()->setRadius(0.3f);
  auto* shadow = car.gameObject().addComponent<ContactShadow>();
  steps(1);

  struct Case {
    glm::vec3 at;
    float groundY;  // NaN: no patch
  };
  const Case cases[] = {
      {{0, 1.2f, 0}, 0.0f},       // over the floor, its body and wheel in between
      {{5, 2.0f, 0}, 1.0f},       // over the block
      {{0, 30.0f, 0}, NAN},       // too high to find anything
      {{50, 1.0f, 0}, NAN},       // past the floor's edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at.x << "," << c.at.y);
    car.transform().setPosition(c.at);
    steps(1);
    const ContactShadowQuad q = shadow->place({0, -1, 0});
    if (std::isnan(c.groundY)) {
      EXPECT_EQ(q.alpha, 0.0f);
      continue;
    }
    ASSERT_GT(q.alpha, 0.0f);
    EXPECT_NEAR(q.model[3].y, c.groundY + ContactShadow::kGroundLift, 1e-3f);
  }
  ContactShadow::setGroundProbe(nullptr);
}

}  // namespace
}  // namespace dq::test
