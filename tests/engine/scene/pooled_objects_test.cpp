// Scene objects and components live in the block pool: Worlds made one after another, objects
// freed while others live, and stale pointers that the sanitizer must still catch.
#include <gtest/gtest.h>

#include <cstdint>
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

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// A frame step over objects made in a row reads memory front to back: objects and components
// each follow one another, and every transform starts on a cache line.
TEST(PooledObjects, ObjectsMadeInARowLieInARow) {
  World world;
  std::vector<GameObject*> objects;
  std::vector<Component*> components;
  // Blocks freed by earlier tests in this process go out first; the last 300 are fresh.
  for (int i = 0; i < 4000; ++i) {
    GameObject& o = world.createGameObject("Row");
    Component* c = o.addComponent<Counter>();
    if (i >= 3700) {
      objects.push_back(&o);
      components.push_back(c);
    }
  }
  const auto stride = [](const auto& list, size_t bytes) {
    int apart = 0;  // neighbours not next to each other: a new slab, or a block freed earlier
    for (size_t i = 1; i < list.size(); ++i) apart += address(list[i]) != address(list[i - 1]) + bytes;
    return apart;
  };
  EXPECT_LE(stride(objects, BlockPool::blockSize(sizeof(GameObject))), 3);
  EXPECT_LE(stride(components, BlockPool::blockSize(sizeof(Counter))), 3);
  for (GameObject* o : objects) EXPECT_EQ(address(&o->transform()) % 64, 0u);
}

// A pointer kept past the end of the frame that freed its object (or one of its components)
// reads a poisoned block, and the sanitizer stops the program there.
TEST(PooledObjectsDeathTest, UseOfAFreedObjectOrComponentIsReported) {
#if DQ_ASAN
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
