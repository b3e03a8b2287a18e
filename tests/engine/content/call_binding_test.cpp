// Call bindings: invoking them, carrying them as values, and copying them with their object.
#include "engine/reflect/call_binding.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/content/content_test_components.h"

namespace dq::test {
namespace {

class CallBindingTest : public ::testing::Test {
 protected:
  // Runs after the members below have been built, so the components are already on the object when
  // their classes are registered. It also runs once per test against a global registry, so
  // registering again must be harmless.
  void SetUp() override { registerContentTestClasses(); }
  World world;
  // Each initialiser uses a member declared above it; the order of these declarations must stay.
  GameObject& target = world.createGameObject("Game");
  ContentCounter* counter = target.addComponent<ContentCounter>();
  ContentEcho* echo = target.addComponent<ContentEcho>();
};

TEST_F(CallBindingTest, CallsOneComponentOrEveryComponentWithTheMethod) {
  std::string err;
  EXPECT_TRUE((CallBinding{&target, "ContentCounter", "Add", 3}).invoke(world, err)) << err;
  EXPECT_TRUE((CallBinding{&target, "ContentCounter", "Say", "hi"}).invoke(world, err)) << err;
  EXPECT_EQ(counter->hits, 3);
  EXPECT_EQ(counter->lastWord, "hi");
  // An empty component name sends the call to both components, so the counter goes from 3 to 4 and
  // the echo from 0 to 1.
  EXPECT_TRUE((CallBinding{&target, "", "Hit", {}}).invoke(world, err)) << err;
  EXPECT_EQ(counter->hits, 4);
  EXPECT_EQ(echo->hits, 1) << "an empty component name reaches every component";
  EXPECT_TRUE((CallBinding{counter, "ContentEcho", "Hit", {}}).invoke(world, err))
      << "a component stands for its object";
  EXPECT_EQ(echo->hits, 2);
}

TEST_F(CallBindingTest, FailuresSayWhy) {
  GameObject& other = world.createGameObject("Other");
  struct Case {
    CallBinding binding;
    const char* message;
  };
  // In order: the named component is absent, no component has the method, the argument does not
  // convert, and the target is null. Each must return false with a message and not throw.
  const std::vector<Case> cases = {
      {{&other, "ContentCounter", "Hit", {}}, "'/Other' has no ContentCounter component"},
      {{&target, "", "Nope", {}}, "no component of '/Game' has a method 'Nope'"},
      {{&target, "ContentCounter", "Add", "three"},
       "ContentCounter.Add: expected an int, got text"},
      {{nullptr, "", "Hit", {}}, "the target of call 'Hit' is gone"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(c.binding.invoke(world, err));
    EXPECT_EQ(err, c.message);
  }
}

TEST_F(CallBindingTest, TravelsAsAValueAndFollowsACopiedObject) {
  const CallBinding b{&target, "ContentCounter", "Add", 2};
  CallBinding back;
  std::string err;
  // Decoding goes into an empty binding, so the parts checked below can have come from the encoded
  // value alone.
  ASSERT_TRUE(ValueCodec<CallBinding>::decode(ValueCodec<CallBinding>::encode(b), back, err))
      << err;
  EXPECT_EQ(back.target.get(), &target);
  EXPECT_EQ(back.component, "ContentCounter");
  EXPECT_EQ(back.method, "Add");
  int arg = 0;
  EXPECT_TRUE(back.arg.asInt(arg) && arg == 2);
  EXPECT_FALSE(ValueCodec<CallBinding>::decode(Value(ValueList{Value(1), Value(2)}), back, err));
  EXPECT_EQ(err, "expected a call, got list");

  // A button inside a copied tree calls the copy, not the original.
  auto* probe = target.addComponent<ContentProbe>();
  // The binding must be on the original before it is instantiated, because the copy takes its list
  // from there.
  probe->onClick.push_back(b);
  GameObject& copy = world.instantiate(target);
  auto* copied = copy.getComponent<ContentProbe>();
  ASSERT_EQ(copied->onClick.size(), 1u);
  // The target lies inside the copied tree, so copying has to redirect it to the matching object
  // in the copy.
  EXPECT_EQ(copied->onClick[0].target.get(), &copy);
  ASSERT_TRUE(copied->onClick[0].invoke(world, err)) << err;
  // The copy started from 0 hits and Add was called with 2. The original stays at 0, which also
  // shows that encoding and decoding call nothing.
  EXPECT_EQ(copy.getComponent<ContentCounter>()->hits, 2);
  EXPECT_EQ(counter->hits, 0);
}

}  // namespace
}  // namespace dq::test
