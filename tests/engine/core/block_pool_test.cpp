#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace dq {
namespace {

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(BlockPool, BlockSizesRoundToTheAlignmentAndBigRequestsAreNotPooled) {
  struct Case {
    size_t request, block;
  };
  const Case cases[] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {90, 96}, {208, 208}, {1023, 1024}, {1024, 1024},
                        {1025, 0}, {100000, 0}};
  for (const Case& c : cases) EXPECT_EQ(BlockPool::blockSize(c.request), c.block) << "request " << c.request;
}

// Every request size, pooled or not, gets an aligned block it can fill without touching a
// neighbour (ASan would report an overlap as an overflow into a poisoned or live block).
TEST(BlockPool, BlocksAreAlignedAndDoNotOverlap) {
  for (size_t size : {size_t(1), size_t(8), size_t(24), size_t(96), size_t(200), size_t(1000), size_t(5000)}) {
    std::vector<void*> blocks;
    for (int i = 0; i < 300; ++i) {
      void* b = BlockPool::allocate(size);
      EXPECT_EQ(address(b) % BlockPool::kAlignment, 0u) << "size " << size;
      std::memset(b, i & 0xff, size);
      blocks.push_back(b);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
      EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[size - 1], i & 0xff) << "size " << size << " block " << i;
    for (void* b : blocks) BlockPool::release(b, size);
  }
}

// What is made one after another lies one after another: the frame steps walk it in order.
// Blocks of whole cache lines start on a line.
TEST(BlockPool, FreshBlocksFollowEachOtherInCreationOrder) {
  for (size_t size : {size_t(96), size_t(208), size_t(256)}) {
    std::vector<char*> blocks;
    for (int i = 0; i < 200; ++i) blocks.push_back(static_cast<char*>(BlockPool::allocate(size)));
    int gaps = 0;
    for (size_t i = 1; i < blocks.size(); ++i)
      if (blocks[i] != blocks[i - 1] + size) ++gaps;  // a new slab begins
    EXPECT_LE(gaps, int(200 * size / BlockPool::kSlabBytes) + 2) << "size " << size;
    if (size % 64 == 0) {
      for (char* b : blocks) EXPECT_EQ(address(b) % 64, 0u);
    }
    for (char* b : blocks) BlockPool::release(b, size);
  }
}

// Freed blocks come back oldest first, once the sanitizer's quarantine is full, and no fresh
// memory is cut while there are enough of them.
TEST(BlockPool, FreedBlocksAreReusedOldestFirst) {
  constexpr size_t kSize = 176;
  const size_t freed = BlockPool::kQuarantine + 5;
  std::vector<void*> blocks;
  for (size_t i = 0; i < freed + 3; ++i) blocks.push_back(BlockPool::allocate(kSize));
  for (size_t i = 0; i < freed; ++i) BlockPool::release(blocks[i], kSize);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(BlockPool::allocate(kSize), blocks[i]) << "reuse " << i;
  for (size_t i = 5; i < blocks.size(); ++i) BlockPool::release(blocks[i], kSize);
}

struct Pooled {
  DQ_POOLED_ALLOCATION
  virtual ~Pooled() = default;
  int value = 7;
};
struct BiggerPooled : Pooled {
  char payload[300] = {};
};

TEST(BlockPool, ClassesWithPooledAllocationFreeThroughTheirBaseWithTheirOwnSize) {
  std::vector<Pooled*> made;
  for (int i = 0; i < 100; ++i) made.push_back(i % 2 ? new BiggerPooled : new Pooled);
  for (Pooled* p : made) EXPECT_EQ(p->value, 7);
  for (Pooled* p : made) delete p;
  // A freed BiggerPooled went back to its own class: a new one may take its place, and is whole.
  auto* again = new BiggerPooled;
  std::memset(again->payload, 1, sizeof again->payload);
  EXPECT_EQ(again->value, 7);
  delete again;
  alignas(Pooled) unsigned char place[sizeof(Pooled)];
  auto* placed = new (place) Pooled;  // placement new still builds in caller's memory
  EXPECT_EQ(static_cast<void*>(placed), static_cast<void*>(place));
  placed->~Pooled();
}

// Over-aligned classes keep their alignment: up to a cache line from the pool, beyond from the heap.
TEST(BlockPool, OverAlignedClassesKeepTheirAlignment) {
  struct alignas(64) Line {
    DQ_POOLED_ALLOCATION
    char bytes[100];
  };
  struct alignas(256) Page {
    DQ_POOLED_ALLOCATION
    char bytes[100];
  };
  static_assert(BlockPool::poolsAligned(sizeof(Line), alignof(Line)));
  static_assert(!BlockPool::poolsAligned(sizeof(Page), alignof(Page)));
  std::vector<Line*> lines;
  std::vector<Page*> pages;
  for (int i = 0; i < 50; ++i) {
    lines.push_back(new Line);
    pages.push_back(new Page);
    EXPECT_EQ(address(lines.back()) % 64, 0u);
    EXPECT_EQ(address(pages.back()) % 256, 0u);
  }
  for (Line* l : lines) delete l;
  for (Page* p : pages) delete p;
}

TEST(BlockPoolDeathTest, ReadingAFreedBlockIsReportedUnderTheSanitizer) {
#if DQ_ASAN
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto* p = new Pooled;
  volatile int* stale = &p->value;
  delete p;
  EXPECT_DEATH((void)*stale, "use-after-poison");
  // Past a whole quarantine of other frees, the block is still not handed out again.
  std::vector<Pooled*> others;
  for (size_t i = 0; i < BlockPool::kQuarantine; ++i) others.push_back(new Pooled);
  for (Pooled* o : others) delete o;
  EXPECT_DEATH((void)*stale, "use-after-poison");
#else
  GTEST_SKIP() << "only an AddressSanitizer build reports reads of freed blocks";
#endif
}

}  // namespace
}  // namespace dq
