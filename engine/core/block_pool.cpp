/*
 * Serves small requests from per-size classes and passes larger ones to the heap. Allocation takes
 * the oldest freed block once more than kQuarantine wait, else cuts from the slab; release appends
 * at the tail. The list runs through the freed blocks themselves, so setNext and nextOf lift the
 * poison just for each link access.
 */
#include "engine/core/block_pool.h"

#include <vector>

#if DQ_ASAN
#include <sanitizer/asan_interface.h>
#define DQ_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define DQ_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define DQ_POISON(p, n) ((void)(p), (void)(n))
#define DQ_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace dq {
namespace {

// Class i serves blocks of (i + 1) * 16 bytes, so 1024 / 16 gives 64 classes.
constexpr size_t kClasses = BlockPool::kMaxBlock / BlockPool::kAlignment;

struct FreeBlock {
  FreeBlock* next;
};

// One size class: the slab being cut (bump to end) and the freed blocks, oldest first.
struct SizeClass {
  char* bump = nullptr;
  char* end = nullptr;
  FreeBlock* head = nullptr;
  FreeBlock* tail = nullptr;
  size_t freeCount = 0;
};

struct Pool {
  SizeClass classes[kClasses];
  std::vector<void*> slabs;  // kept for the life of the process (and so never reported as leaked)
};

Pool& pool() {
  static Pool* p = new Pool;  // never destroyed: objects freed during exit still find it
  return *p;
}

void setNext(FreeBlock* block, FreeBlock* next) {
  DQ_UNPOISON(block, sizeof(FreeBlock));
  block->next = next;
  DQ_POISON(block, sizeof(FreeBlock));
}

FreeBlock* nextOf(FreeBlock* block) {
  DQ_UNPOISON(block, sizeof(FreeBlock));
  FreeBlock* next = block->next;
  DQ_POISON(block, sizeof(FreeBlock));
  return next;
}

void* cutFromSlab(Pool& p, SizeClass& c, size_t block) {
  if (size_t(c.end - c.bump) < block) {
    auto* slab = static_cast<char*>(::operator new(BlockPool::kSlabBytes, std::align_val_t(BlockPool::kSlabAlignment)));
    p.slabs.push_back(slab);
    c.bump = slab;
    // The end drops the remainder so that whole blocks fill the slab exactly: for 48-byte blocks
    // 65536 % 48 = 16 bytes stay unused.
    c.end = slab + BlockPool::kSlabBytes - BlockPool::kSlabBytes % block;
    DQ_POISON(slab, BlockPool::kSlabBytes);
  }
  void* out = c.bump;
  c.bump += block;
  return out;
}

}  // namespace

void* BlockPool::allocate(size_t size) {
  const size_t block = blockSize(size);
  if (block == 0) return ::operator new(size);
  Pool& p = pool();
  // A request of 40 bytes gets a 48-byte block and so index 48 / 16 - 1 = 2.
  SizeClass& c = p.classes[block / kAlignment - 1];
  void* out;
  if (c.freeCount > kQuarantine) {
    FreeBlock* b = c.head;
    c.head = nextOf(b);
    // A stale tail would make the next release link onto a block already handed out.
    if (!c.head) c.tail = nullptr;
    --c.freeCount;
    out = b;
  } else {
    out = cutFromSlab(p, c, block);
  }
  DQ_UNPOISON(out, block);
  return out;
}

void* BlockPool::allocate(size_t size, std::align_val_t align) {
  // release repeats this test, so size and alignment must match: 100 bytes aligned to 32 round to
  // 112, no multiple of 32, and use the heap.
  return poolsAligned(size, size_t(align)) ? allocate(size) : ::operator new(size, align);
}

void BlockPool::release(void* block, size_t size, std::align_val_t align) noexcept {
  if (poolsAligned(size, size_t(align)))
    release(block, size);
  else
    ::operator delete(block, align);  // the unsized forms: clang leaves the sized ones out unless asked
}

void BlockPool::release(void* ptr, size_t size) noexcept {
  if (!ptr) return;
  const size_t block = blockSize(size);
  if (block == 0) {
    ::operator delete(ptr);
    return;
  }
  SizeClass& c = pool().classes[block / kAlignment - 1];
  auto* b = static_cast<FreeBlock*>(ptr);
  DQ_POISON(b, block);
  setNext(b, nullptr);
  if (c.tail)
    setNext(c.tail, b);
  else
    c.head = b;
  c.tail = b;
  ++c.freeCount;
}

}  // namespace dq
