// The shape builder on its own: a rigidbody's colliders as one shape or a compound, scale,
// inertia from the parts, colliders left out, and a body's Bullet object kept across rebuilds.
#include "engine/physics/shape_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_test_support.h"

namespace dq::test {
namespace {

// Bodies are made by hand around real components; the world never steps.
class ShapeBuilderTest : public PhysicsTest {
 protected:
  // Parents the new object first and then sets its place, so `at` is in the parent's own units:
  // under a car scaled by 2, {0, 0, 2} ends up 4 m from the car's origin.
  GameObject& child(GameObject& parent, const std::string& name, glm::vec3 at) {
    GameObject& o = world.createGameObject(name);
    o.setParent(&parent, false);
    o.transform().setLocalPosition(at);
    return o;
  }

  // Leaves `own` unset, so the body is built from its Rigidbody and `members`. The body lives on
  // the heap, so the returned reference stays good when `made` grows.
  PhysicsBody& rigidBody(Rigidbody& rb, std::vector<Collider*> members) {
    auto& b = made.emplace_back(std::make_unique<PhysicsBody>());
    b->rigidbody = &rb;
    b->object = &rb.gameObject();
    b->kind = BodyKind::Dynamic;
    b->members = std::move(members);
    return *b;
  }

  // Reads `children`, the colliders that went into the shape, and not `members`, the ones offered,
  // so both a left-out collider and a changed order show up in the comparison.
  static std::vector<std::string> names(const PhysicsBody& b) {
    std::vector<std::string> out;
    for (Collider* c : b.children) out.push_back(c->gameObject().name());
    return out;
  }

  ShapeBuilder builder;
  std::vector<std::unique_ptr<PhysicsBody>> made;
};

TEST_F(ShapeBuilderTest, RigidbodyCollidersMakeOneShapeOrACompound) {
  struct Case {
    const char* name;
    std::function<std::vector<Collider*>(GameObject& car)> colliders;
    int shapeType;
    std::vector<std::string> children;
    glm::vec3 firstAt;  // the first child's place in the body (compounds)
  };
  const std::vector<Case> cases = {
      {"one box at the body's origin goes in as it is",
       [](GameObject& car) -> std::vector<Collider*> { return {car.addComponent<BoxCollider>()}; },
       BOX_SHAPE_PROXYTYPE,
       {"Car"},
       {}},
      {"a box off the origin is a compound of one",
       [](GameObject& car) -> std::vector<Collider*> {
         auto* c = car.addComponent<BoxCollider>();
         // The scale of 2 doubles this centre, so the box sits at y = 2 in the body.
         c->setCenter({0.0f, 1.0f, 0.0f});
         return {c};
       },
       COMPOUND_SHAPE_PROXYTYPE,
       {"Car"},
       {0.0f, 2.0f, 0.0f}},
      {"colliders on child objects, in the order they came",
       [this](GameObject& car) -> std::vector<Collider*> {
         // The list is filled from left to right, so the child's box comes before the car's own
         // sphere and must stay first in the compound.
         return {child(car, "Front", {0, 0, 2}).addComponent<BoxCollider>(),
                 car.addComponent<SphereCollider>()};
       },
       COMPOUND_SHAPE_PROXYTYPE,
       {"Front", "Car"},
       {0.0f, 0.0f, 4.0f}},
      {"a collider without a usable shape is left out",
       [this](GameObject& car) -> std::vector<Collider*> {
         auto* flat = car.addComponent<BoxCollider>();
         // No height, so this box is unusable. Side then becomes child 0 of the compound, at 1 * 2
         // = 2 along X.
         flat->setSize({1.0f, 0.0f, 1.0f});
         return {flat, child(car, "Side", {1, 0, 0}).addComponent<BoxCollider>()};
       },
       COMPOUND_SHAPE_PROXYTYPE,
       {"Side"},
       {2.0f, 0.0f, 0.0f}},
      {"none usable: an empty shape",
       [](GameObject& car) -> std::vector<Collider*> {
         auto* flat = car.addComponent<BoxCollider>();
         // With a Rigidbody, having no usable collider is no failure: build() still returns true
         // and gives the body an empty shape.
         flat->setSize({0.0f, 1.0f, 1.0f});
         return {flat};
       },
       EMPTY_SHAPE_PROXYTYPE,
       {},
       {}},
  };
  LogCapture cap;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& car = world.createGameObject("Car");
    // Away from the world's origin on purpose: a child placed in world space instead of the body's
    // would be 5 m too high.
    car.transform().setPosition({0.0f, 5.0f, 0.0f});
    car.transform().setLocalScale({2.0f, 2.0f, 2.0f});  // children's places and sizes scale too
    auto* rb = car.addComponent<Rigidbody>();
    PhysicsBody& b = rigidBody(*rb, c.colliders(car));
    ASSERT_TRUE(builder.build(b, worldPose(car.transform())));
    // Stops here if either is null, since the checks below go through both.
    ASSERT_TRUE(b.bt && b.shape);
    EXPECT_EQ(b.bt->getCollisionShape(), b.shape.get());
    EXPECT_EQ(b.shape->getShapeType(), c.shapeType);
    EXPECT_EQ(names(b), c.children);
    EXPECT_EQ(b.compound, c.shapeType == COMPOUND_SHAPE_PROXYTYPE);
    if (b.compound) {
      // The cast holds only for a compound, and child 0 exists because each compound row expects
      // at least one child.
      auto& compound = static_cast<btCompoundShape&>(*b.shape);
      EXPECT_EQ(compound.getNumChildShapes(), int(c.children.size()));
      EXPECT_EQ(toGlm(compound.getChildTransform(0).getOrigin()), c.firstAt);
    }
    if (b.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // A 1 m box scaled by 2 is 2 m wide, so 1 m from the middle to each face. Bullet keeps a
      // box's margin apart, and this getter adds it back.
      EXPECT_EQ(toGlm(static_cast<btBoxShape&>(*b.shape).getHalfExtentsWithMargin()),
                glm::vec3(1.0f));
    }
    world.destroy(car);
    world.step(0.0);
  }
}

TEST_F(ShapeBuilderTest, InertiaComesFromThePartsAndTheirPlaces) {
  GameObject& car = world.createGameObject("Car");
  auto* rb = car.addComponent<Rigidbody>();
  rb->setMass(2.0f);
  PhysicsBody& b = rigidBody(*rb, {child(car, "L", {-1, 0, 0}).addComponent<BoxCollider>(),
                                   child(car, "R", {1, 0, 0}).addComponent<BoxCollider>()});
  ASSERT_TRUE(builder.build(b, worldPose(car.transform())));
  // Two 1 kg cubes of 1 m: 1/6 each about their own centres, plus 1 kg at 1 m about Y and Z.
  EXPECT_NEAR(b.inertia.x(), 2.0 / 6.0, 1e-5);
  // The cubes are set apart along X, so their distance adds nothing about X itself, but 2 * 1 kg *
  // (1 m)^2 = 2 about Y and again about Z.
  EXPECT_NEAR(b.inertia.y(), 2.0 / 6.0 + 2.0, 1e-5);
  EXPECT_NEAR(b.inertia.z(), 2.0 / 6.0 + 2.0, 1e-5);
  // The mass kept with the inertia is the Rigidbody's whole 2 kg, not one part's share.
  EXPECT_EQ(b.inertiaMass, 2.0f);
}

TEST_F(ShapeBuilderTest, RebuildKeepsTheBulletBodyAndAFailedOwnShapeKeepsTheOldOne) {
  GameObject& wall = world.createGameObject("Wall");
  auto* box = wall.addComponent<BoxCollider>();
  // No Rigidbody here: the collider in `own` is the body's only source of a shape, which is the
  // case where build() can fail.
  PhysicsBody b;
  b.own = box;
  b.object = &wall;
  ASSERT_TRUE(builder.build(b, worldPose(wall.transform())));
  // Kept only to compare addresses after the rebuild; `b.bt` stays the owner.
  btRigidBody* body = b.bt.get();
  EXPECT_EQ(PhysicsBody::of(body), &b);

  box->setSize({3.0f, 1.0f, 1.0f});
  ASSERT_TRUE(builder.build(b, worldPose(wall.transform())));
  EXPECT_EQ(b.bt.get(), body) << "the same Bullet body, a new shape";
  EXPECT_EQ(toGlm(static_cast<btBoxShape&>(*b.shape).getHalfExtentsWithMargin()),
            glm::vec3(1.5f, 0.5f, 0.5f));

  // Starts after the two good builds, so only what the failing ones log is counted.
  LogCapture cap;
  box->setSize({-1.0f, 1.0f, 1.0f});
  const btCollisionShape* before = b.shape.get();
  EXPECT_FALSE(builder.build(b, worldPose(wall.transform())));
  // The same bad size again: it must fail again but add no second line to the log.
  EXPECT_FALSE(builder.build(b, worldPose(wall.transform())));
  EXPECT_EQ(b.shape.get(), before);
  EXPECT_EQ(cap.lines().size(), 1u) << "warned once while it stays unusable";
}

}  // namespace
}  // namespace dq::test
