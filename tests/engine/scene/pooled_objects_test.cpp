// Scene objects and components live in the block pool: Worlds made one after another, objects
// freed while others live, and stale pointers that the sanitizer must still catch.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace dq {
namespace {

struct Counts {
  int awake = 0, destroyed = 0, updates = 0;
};
Counts gCounts;

class Counter : public Component {
 public:
  void awake() override { ++gCounts.awake; }
  void update() override {
    ++gCounts.updates;
    transform().setPosition(transform().position() + glm::vec3(1, 0, 0));
  }
  void onDestroy() override { ++gCounts.destroyed; }
};

// Bigger than Counter, so it takes blocks of another size class.
class Ballast : public Component {
 public:
  double weights[40] = {};
  void update() override { weights[39] += 1.0; }
};

// Twenty Worlds in turn, each building, running and partly destroying a few hundred objects:
// every step runs as it did on the heap, and the memory of one World serves the next.
TEST(PooledObjects, ManyWorldsInSequenceRunEveryStepAndReuseTheirMemory) {
  constexpr int kRounds = 20, kObjects = 400;
  std::set<const void*> objectBlocks, componentBlocks;
  for (int round = 0; round < kRounds; ++round) {
    gCounts = {};
    auto world = std::make_unique<World>();
    std::vector<GameObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
      GameObject& o = world->createGameObject("Counted", i % 4 == 3 ? objects.back() : nullptr);
      Component* c = o.addComponent<Counter>();
      if (i % 5 == 0) o.addComponent<Ballast>();
      objects.push_back(&o);
      objectBlocks.insert(&o);
      componentBlocks.insert(c);
    }
    world->step(1.0 / 60);
    for (int i = 0; i < kObjects; i += 8) world->destroy(*objects[size_t(i)]);  // with any child of theirs
    world->step(1.0 / 60);
    world->step(1.0 / 60);
    // Refilled into the blocks just freed, in the same World.
    for (int i = 0; i < kObjects / 8; ++i) world->createGameObject("Refill").addComponent<Counter>();
    world->step(1.0 / 60);

    EXPECT_EQ(gCounts.awake, kObjects + kObjects / 8) << "round " << round;
    // The destroyed ones (multiples of 8) have no children: parents are the ones at 2 mod 4.
    EXPECT_EQ(world->objectCount(), size_t(kObjects)) << "round " << round;
    EXPECT_EQ(gCounts.destroyed, kObjects / 8) << "round " << round;
    // Each of the first frame's updates moved its object once, the later ones too.
    EXPECT_FLOAT_EQ(objects[1]->transform().position().x, 4.0f) << "round " << round;
    world.reset();
    EXPECT_EQ(gCounts.destroyed, kObjects + kObjects / 8) << "round " << round;
  }
  // Without reuse, 20 rounds would take 20 times the blocks of one.
  EXPECT_LT(objectBlocks.size(), size_t(kObjects) * 3) << "objects";
  EXPECT_LT(componentBlocks.size(), size_t(kObjects) * 3) << "components";
}

#if defined(__SANITIZE_ADDRESS__)
#define DQ_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DQ_TEST_ASAN 1
#endif
#endif

// A pointer kept past the end of the frame that freed its object (or one of its components)
// reads a poisoned block, and the sanitizer stops the program there.
TEST(PooledObjectsDeathTest, UseOfAFreedObjectOrComponentIsReported) {
#ifdef DQ_TEST_ASAN
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  World world;
  GameObject& doomed = world.createGameObject("Doomed");
  GameObject& keeper = world.createGameObject("Keeper");
  Component* lost = keeper.addComponent<Counter>();
  world.step(1.0 / 60);
  GameObject* staleObject = &doomed;
  world.destroy(doomed);
  world.destroy(*lost);
  world.step(1.0 / 60);
  EXPECT_DEATH((void)staleObject->name().size(), "use-after-poison");
  EXPECT_DEATH((void)lost->enabled(), "use-after-poison");
  EXPECT_EQ(keeper.components().size(), 0u);
#else
  GTEST_SKIP() << "only an AddressSanitizer build reports reads of freed blocks";
#endif
}

}  // namespace
}  // namespace dq
