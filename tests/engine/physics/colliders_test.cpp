// Collider shapes: sizes, axes and scale of each kind, height fields, meshes, settings changed
// while in the physics, and shapes that cannot be made.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/physics_components.h"
#include "tests/engine/physics/physics_test_support.h"

namespace dq::test {
namespace {

using CollidersTest = PhysicsTest;

// Height of the ground (layer 0) under (x, z).
float rayDown(PhysicsWorld& physics, float x, float z) {
  // The mask is one bit per layer, so 1u keeps layer 0 only.
  QueryFilter groundOnly;
  groundOnly.layerMask = 1u;
  auto hit = physics.raycast({x, 50.0f, z}, {0.0f, -1.0f, 0.0f}, 100.0f, groundOnly);
  // The ray covers y = 50 down to -50. A miss gives NaN, which fails every near or greater-than
  // check, so a hole in the ground cannot pass for a height.
  return hit ? hit->point.y : std::nanf("");
}

TEST_F(CollidersTest, EachShapeRestsAtItsSize) {
  ground(0.0f);
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    // Height of the object's origin at rest, not of the shape's centre; the two differ once the
    // shape is offset.
    float restY;
  };
  const std::vector<Case> cases = {
      {"ball", [](GameObject& o) { o.addComponent<SphereCollider>()->setRadius(0.75f); }, 0.75f},
      {"standing capsule", [](GameObject& o) { o.addComponent<CapsuleCollider>(); }, 1.0f},
      {"lying capsule",
       [](GameObject& o) {
         auto* c = o.addComponent<CapsuleCollider>();
         // The capsule now lies flat, so it rests at its radius alone, where the standing one
         // rests at half its height.
         c->setDirection(2);
         c->setRadius(0.25f);
       },
       0.25f},
      {"flat box",
       [](GameObject& o) {
         o.addComponent<BoxCollider>()->setSize({2.0f, 0.4f, 2.0f});
       },
       0.2f},
      {"box with centre",
       [](GameObject& o) {
         // The unit box spans 0.5 to 1.5 above the origin, so the origin ends 0.5 below the floor.
         o.addComponent<BoxCollider>()->setCenter({0.0f, 1.0f, 0.0f});
       },
       -0.5f},
      {"hull",
       [](GameObject& o) {
         // The lowest points are 0.3 under the origin, which sets the rest height; the tip above
         // plays no part.
         o.addComponent<MeshCollider>()->setPoints({{-0.5f, -0.3f, -0.5f},
                                                    {0.5f, -0.3f, -0.5f},
                                                    {-0.5f, -0.3f, 0.5f},
                                                    {0.5f, -0.3f, 0.5f},
                                                    {0.0f, 0.5f, 0.0f}});
       },
       0.3f},
  };
  std::vector<GameObject*> objects;
  float x = -15.0f;
  for (const auto& c : cases) {
    GameObject& o = world.createGameObject(c.name);
    o.transform().setPosition({x, 3.0f, 0.0f});
    x += 5.0f;
    c.add(o);
    // Without this the standing capsule or the hull could tip over and rest at another height.
    o.addComponent<Rigidbody>()->setFreezeRotation(true);
    objects.push_back(&o);
  }
  steps(200);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_NEAR(objects[i]->transform().position().y, cases[i].restY, 0.03f) << cases[i].name;
}

// Heights are listed row by row, with the column index running along X and the row index along Z.
// The two halves use the same numbers turned by a quarter, so swapped axes would fail one of them.
TEST_F(CollidersTest, HeightFieldRunsAlongXByColumnAndZByRow) {
  GameObject& t = world.createGameObject("Terrain");
  auto* field = t.addComponent<TerrainCollider>();
  field->setColumns(3);
  field->setRows(3);
  field->setHeights({0, 1, 2, 0, 1, 2, 0, 1, 2});  // rising along X
  field->setSize({10.0f, 2.0f, 10.0f});
  // Three columns over 10 m make two cells of 5 m, and the Y size multiplies the heights. At x =
  // 2.5 the height is halfway between 0 and 1, so 0.5 × 2 = 1; at x = 7.5 it is 1.5 × 2 = 3.
  EXPECT_NEAR(rayDown(physics, 2.5f, 5.0f), 1.0f, 1e-3f);
  EXPECT_NEAR(rayDown(physics, 7.5f, 2.5f), 3.0f, 1e-3f);
  EXPECT_NEAR(rayDown(physics, 9.9f, 9.0f), 3.96f, 1e-3f);
  EXPECT_TRUE(std::isnan(rayDown(physics, -1.0f, 5.0f))) << "the grid starts at the object";

  field->setHeights({0, 0, 0, 1, 1, 1, 2, 2, 2});  // rising along Z
  t.transform().setPosition({100.0f, 5.0f, 0.0f});
  steps(1);
  // The object now stands at (100, 5, 0), so this is z = 7.5 in the field: 1.5 × 2 = 3 on top of
  // the 5.
  EXPECT_NEAR(rayDown(physics, 102.5f, 7.5f), 5.0f + 3.0f, 1e-3f);
  EXPECT_NEAR(rayDown(physics, 105.0f, 0.5f), 5.0f + 0.2f, 1e-3f);

  Rigidbody& b = ball("Ball", {105.0f, 10.0f, 5.0f});
  b.setUseGravity(true);
  // On layer 1 the ball is skipped by rayDown; otherwise the ray from above would hit the ball and
  // not the slope beneath it.
  b.gameObject().getComponent<SphereCollider>()->setLayer(1);
  for (int i = 0; i < 60; ++i) {
    steps(1);
    const glm::vec3 p = b.transform().position();
    // Checked after every step, so a brief dip into the slope is caught too. Rolling off the field
    // would also fail here, since the ray then returns NaN.
    ASSERT_GT(p.y, rayDown(physics, p.x, p.z) + 0.45f)
        << "it never sinks into the slope, step " << i;
  }
  EXPECT_LT(b.transform().position().y, 8.0f) << "it landed";
}

TEST_F(CollidersTest, MeshColliderUsesTrianglesWhenStaticAndNotConvex) {
  MeshData data;
  // A ramp rising along +Z; the last two points close the hull underneath, no triangle uses them.
  data.positions = {{-5, 0, -5}, {5, 0, -5}, {5, 2, 5}, {-5, 2, 5}, {-5, 0, 5}, {5, 0, 5}};
  // Both triangles are wound so that their normals point up, toward the rays from above.
  data.indices = {0, 2, 1, 0, 3, 2};
  auto mesh = std::make_shared<Mesh>("ramp", data);
  GameObject& ramp = world.createGameObject("Ramp");
  auto* c = ramp.addComponent<MeshCollider>();
  c->setMesh(mesh);
  c->setConvex(false);
  // The ramp climbs from 0 at z = -5 to 2 at z = 5, so it is 1 high in the middle.
  EXPECT_NEAR(rayDown(physics, 0.0f, 0.0f), 1.0f, 1e-3f);
  EXPECT_TRUE(std::isnan(rayDown(physics, 0.0f, 6.0f)));
  c->setConvex(true);  // the hull: a wedge with a flat bottom; from above it still reads the ramp
  EXPECT_NEAR(rayDown(physics, 0.0f, 0.0f), 1.0f, 1e-2f);
  // At z = 4 the ramp surface is 1.8 high while the hull's bottom is at 0, so the hit height tells
  // which of the two shapes is in use.
  auto fromBelow = physics.raycast({0.0f, -5.0f, 4.0f}, {0.0f, 1.0f, 0.0f});
  ASSERT_TRUE(fromBelow.has_value());
  EXPECT_NEAR(fromBelow->point.y, 0.0f, 1e-2f) << "the hull is closed underneath";
}

TEST_F(CollidersTest, UnusableShapesAreReportedOnceAndLeftOut) {
  LogCapture cap;
  ground(0.0f);
  GameObject& flat = world.createGameObject("Flat");
  auto* flatBox = flat.addComponent<BoxCollider>();
  flatBox->setSize({1.0f, 0.0f, 1.0f});
  GameObject& rock = world.createGameObject("Rock");
  rock.addComponent<MeshCollider>();
  GameObject& field = world.createGameObject("Field");
  // The grid is 2 × 2 unless set, which needs four heights; two are given.
  field.addComponent<TerrainCollider>()->setHeights({1.0f, 2.0f});
  GameObject& tiny = world.createGameObject("Tiny");
  tiny.transform().setLocalScale({1.0f, 0.0f, 1.0f});
  tiny.addComponent<SphereCollider>();
  // Several steps run, so a report repeated on each step would break the counts of 1 below.
  steps(5);
  EXPECT_EQ(cap.count("Physics: BoxCollider on '/Flat' has a zero, negative or non-finite size; it "
                      "is left out"),
            1);
  EXPECT_EQ(cap.count("Physics: MeshCollider on '/Rock' has no mesh and no points; it is left out"),
            1);
  EXPECT_EQ(
      cap.count("Physics: TerrainCollider on '/Field' has 2 heights for 2 × 2; it is left out"), 1);
  EXPECT_EQ(cap.lines().size(), 3u) << "a zero scale on one axis leaves the ball its other axes";
  EXPECT_EQ(physics.bodyCount(), 2u) << "the ground and the ball";
  EXPECT_FALSE(flatBox->isInPhysics());

  flatBox->setSize({1.0f, 1.0f, 1.0f});
  steps(1);
  EXPECT_TRUE(flatBox->isInPhysics()) << "fixed settings bring it in";
  EXPECT_EQ(physics.bodyCount(), 3u);

  // On a rigidbody, the unusable collider is left out of the body, the rest still works.
  Rigidbody& rb = box("Crate", {5.0f, 2.0f, 0.0f});
  // The crate already has a working box collider, and that one must carry it to its rest height of
  // 0.5.
  auto* broken = rb.gameObject().addComponent<SphereCollider>();
  broken->setRadius(-1.0f);
  steps(100);
  EXPECT_EQ(cap.count("Physics: SphereCollider on '/Crate' has a zero, negative or non-finite "
                      "radius; it is left out"),
            1);
  EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
}

TEST_F(CollidersTest, ChangingASettingRebuildsTheShapeInPlace) {
  ground(0.0f);
  Rigidbody& rb = box("Crate", {0.0f, 0.5f, 0.0f});
  GameObject& z = zone("Zone", {0.0f, 0.5f, 0.0f});
  listen(z);
  steps(50);
  ASSERT_EQ(count("Zone enter Crate"), 1);
  // The crate grows around its centre, so its bottom starts 0.5 under the floor and the physics
  // has to push it up to y = 1. Taking the body out and adding it again would show as an exit and
  // a second enter.
  rb.gameObject().getComponent<BoxCollider>()->setSize({2.0f, 2.0f, 2.0f});
  z.getComponent<BoxCollider>()->setSize({3.0f, 3.0f, 3.0f});
  steps(100);
  EXPECT_NEAR(rb.transform().position().y, 1.0f, 0.02f) << "the bigger box stands taller";
  EXPECT_EQ(count("Zone enter Crate"), 1) << "the overlap went on through the change";
  EXPECT_EQ(count("Zone exit Crate"), 0);
}

TEST(PhysicsComponents, RegisteredByName) {
  registerPhysicsComponents();
  for (const char* name : {"Rigidbody", "Collider", "BoxCollider", "SphereCollider",
                           "CapsuleCollider", "MeshCollider", "TerrainCollider"})
    EXPECT_NE(ClassRegistry::global().find(name), nullptr) << name;
  const ClassInfo* box = ClassRegistry::global().find("BoxCollider");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->field("isTrigger"), nullptr) << "inherited from Collider";
  EXPECT_NE(box->field("size"), nullptr);
  const ClassInfo* rb = ClassRegistry::global().find("Rigidbody");
  for (const char* f : {"mass", "isKinematic", "useGravity", "drag", "angularDrag", "centerOfMass",
                        "freezeRotation"})
    EXPECT_NE(rb->field(f), nullptr) << f;
}

TEST_F(CollidersTest, SettingsFromContentGoThroughTheSetters) {
  World& w = world;
  GameObject& o = w.createGameObject("Crate");
  o.transform().setPosition({0.0f, 5.0f, 0.0f});
  Component* rb = o.addComponent(classOf<Rigidbody>());
  std::string err;
  // The field is set by name, as loaded content would do it, and err explains a refusal. The value
  // has to reach the physics, not just the component.
  ASSERT_TRUE(classOf<Rigidbody>().field("isKinematic")->set(rb, Value(true), err)) << err;
  Component* c = o.addComponent(classOf<BoxCollider>());
  ASSERT_TRUE(classOf<BoxCollider>().field("size")->set(c, Value(glm::vec3(2.0f)), err)) << err;
  steps(10);
  // Exact equality holds because a kinematic body is not moved by gravity; a flag that was merely
  // stored would let the crate fall.
  EXPECT_EQ(o.transform().position().y, 5.0f);
  glm::vec3 lo, hi;
  ASSERT_TRUE(static_cast<Collider*>(c)->bounds(lo, hi));
  // A size of 2 that took effect gives a height of 2, where the default box would give 1.
  EXPECT_NEAR(hi.y - lo.y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace dq::test
