// Copies of objects: settings copied, references inside the copy point at the copy.
#include <gtest/gtest.h>

#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

class Turret : public Component {
 public:
  float fireInterval = 0.2f;
  Ref<GameObject> muzzle;  // inside the copied tree
  Ref<GameObject> target;  // outside it
  // Left out of the reflection table on purpose of the count: the original has already awoken
  // once, so a copied value would make the copy read 2 instead of 1.
  int awakes = 0;
  void awake() override { ++awakes; }
  static void reflect(ClassBuilder<Turret>& c) {
    c.name("Turret").field("fireInterval", &Turret::fireInterval).field("muzzle", &Turret::muzzle)
        .field("target", &Turret::target);
  }
};

TEST(Instantiate, CopiesTreeSettingsAndRemapsInnerReferences) {
  World world;
  auto& target = world.createGameObject("target");
  auto& original = world.createGameObject("turret");
  original.setTag("Enemy");
  auto& muzzle = world.createGameObject("muzzle", &original);
  muzzle.transform().setLocalPosition({0, 0, 2});
  auto* t = original.addComponent<Turret>();
  t->fireInterval = 0.5f;
  t->muzzle = &muzzle;
  t->target = &target;

  // The muzzle sits 2 units along local +z. A turn of 90 degrees about y points that offset along
  // +x, so with the root at x = 10 the copied muzzle must land at (12, 0, 0).
  GameObject& copy = world.instantiate(original, {10, 0, 0}, Transform::fromEuler({0, 90, 0}));
  auto* ct = copy.getComponent<Turret>();
  ASSERT_NE(ct, nullptr);
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(ct->fireInterval, 0.5f);
  EXPECT_EQ(ct->awakes, 1) << "the copy comes to life once, with its settings already there";
  ASSERT_TRUE(ct->muzzle);
  // The reference must lead to the child found under the copy, while target, which lies outside
  // the copied tree, still points at the same object.
  EXPECT_EQ(ct->muzzle.get(), copy.find("muzzle"));
  EXPECT_EQ(ct->target.get(), &target);
  const glm::vec3 p = ct->muzzle->transform().position();
  EXPECT_NEAR(p.x, 12.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace dq
