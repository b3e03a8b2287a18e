// Methods called by name with two arguments: what automation scripts use to hit a vehicle
// "as a round would" (damage and the one who fired).

#include <gtest/gtest.h>

#include "engine/reflect/class_info.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

class Target : public Component {
 public:
  int total = 0;
  GameObject* lastBy = nullptr;
  void Hit(int damage, GameObject* by) {
    total += damage;
    lastBy = by;
  }
  static void reflect(ClassBuilder<Target>& c) {
    c.name("NamedMethodTarget").base<Component>().method("Hit", &Target::Hit);
  }
};

TEST(NamedMethod, TwoArgumentsArriveAsAPairAndAnythingElseIsRefused) {
  World world;
  GameObject& shooter = world.createGameObject("Shooter");
  GameObject& obj = world.createGameObject("Target");
  Target& t = *obj.addComponent<Target>();
  std::string error;

  ASSERT_TRUE(world.callMethod(t, "Hit", ValueList{Value(30), Value(&shooter)}, error)) << error;
  EXPECT_EQ(t.total, 30);
  EXPECT_EQ(t.lastBy, &shooter);

  // A destroyed object arrives as none rather than as a dangling pointer.
  world.destroy(shooter);
  world.step(0.02);
  ASSERT_TRUE(world.callMethod(t, "Hit", ValueList{Value(5), Value(static_cast<Object*>(nullptr))}, error)) << error;
  EXPECT_EQ(t.total, 35);
  EXPECT_EQ(t.lastBy, nullptr);

  struct Bad {
    const char* what;
    Value arg;
  };
  const Bad bad[] = {
      {"no argument", Value()},
      {"one argument", Value(3)},
      {"three arguments", ValueList{Value(1), Value(), Value(2)}},
      {"a text for the damage", ValueList{Value(std::string("x")), Value()}},
  };
  for (const Bad& b : bad) {
    error.clear();
    EXPECT_FALSE(world.callMethod(t, "Hit", b.arg, error)) << b.what;
    EXPECT_FALSE(error.empty()) << b.what;
  }
  EXPECT_EQ(t.total, 35);
}

}  // namespace
}  // namespace dq
