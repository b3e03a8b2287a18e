#pragma once
// Fixed-size blocks for what the engine makes and frees by the thousand: scene objects, their
// components and their component lists.

#include <cstddef>
#include <cstdint>
#include <new>

// 1 in an AddressSanitizer build (gcc or clang), else 0.
#if defined(__SANITIZE_ADDRESS__)
#define DQ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DQ_ASAN 1
#endif
#endif
#ifndef DQ_ASAN
#define DQ_ASAN 0
#endif

namespace dq {

/// One process-wide pool of size classes (multiples of 16 bytes up to kMaxBlock). Each class
/// cuts its blocks from large slabs in the order they are asked for, so objects made one after
/// another lie next to each other, and a frame step over them reads memory front to back.
/// Freed blocks are handed out again oldest first. Bigger requests go to the heap.
///
/// The pool lives until the process ends and keeps its slabs: the next World reuses them. Only
/// the main thread makes and frees scene objects, so it takes no lock.
///
/// Under AddressSanitizer a freed block is poisoned until it is handed out again, and a freed
/// block waits behind kQuarantine others of its class first, so a read through a stale pointer
/// is still reported. The untouched rest of a slab is poisoned too.
class BlockPool {
 public:
  static constexpr size_t kAlignment = 16;
  static constexpr size_t kMaxBlock = 1024;
  static constexpr size_t kSlabBytes = 64 * 1024;
  static constexpr size_t kQuarantine = DQ_ASAN ? 256 : 0;

  /// A block of at least `size` bytes, aligned to kAlignment. Throws std::bad_alloc like new.
  static void* allocate(size_t size);
  /// Gives back a block from allocate(size), with the same size.
  static void release(void* block, size_t size) noexcept;
  /// For over-aligned classes: pooled when the block size keeps the alignment (up to a cache
  /// line), else from the heap's aligned form. Give it back with the same size and alignment.
  static void* allocate(size_t size, std::align_val_t align);
  static void release(void* block, size_t size, std::align_val_t align) noexcept;
  static constexpr bool poolsAligned(size_t size, size_t align) {
    return align <= kSlabAlignment && blockSize(size) != 0 && blockSize(size) % align == 0;
  }
  static constexpr size_t kSlabAlignment = 64;
  /// The size of the blocks a request of `size` bytes gets (0: not pooled, from the heap).
  static constexpr size_t blockSize(size_t size) {
    return size == 0 ? kAlignment : size > kMaxBlock ? 0 : (size + kAlignment - 1) / kAlignment * kAlignment;
  }
};

/// Allocator for standard containers whose buffers are small and many (a component list per
/// object): small buffers come from the pool.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit
  T* allocate(size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(BlockPool::allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace dq

/// Class-scope operator new and delete that take `Class` and what derives from it from the pool
/// (a virtual destructor hands the most derived size to the sized delete). Placement new stays
/// as it is.
#define DQ_POOLED_ALLOCATION                                                                             \
  static void* operator new(std::size_t size) { return ::dq::BlockPool::allocate(size); }                 \
  static void operator delete(void* block, std::size_t size) noexcept {                                  \
    ::dq::BlockPool::release(block, size);                                                               \
  }                                                                                                      \
  static void* operator new(std::size_t size, std::align_val_t align) {                                  \
    return ::dq::BlockPool::allocate(size, align);                                                       \
  }                                                                                                      \
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {         \
    ::dq::BlockPool::release(block, size, align);                                                        \
  }                                                                                                      \
  static void* operator new(std::size_t, void* where) noexcept { return where; }                         \
  static void operator delete(void*, void*) noexcept {}
