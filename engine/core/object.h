#pragma once
// Identity and weak handles for everything that can die while others still point at it.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace dq {

/// Base of scene objects and components. Every live Object owns one slot in a process-wide table;
/// the slot's generation changes when the object dies, so a Ref to it reads as none afterwards.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;  // deleted on purpose: identity is the address and the slot
  Object& operator=(const Object&) = delete;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  /// True while `slot`/`generation` name a live object.
  static bool isAlive(uint32_t slot, uint32_t generation);

 private:
  uint32_t slot_;
  uint32_t generation_;
};

/// A weak reference: reads as none once its target has been destroyed ("a destroyed object
/// counts as none"). Cheap to copy; never owns.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a Ref is set to none like a pointer
  Ref(T* target) { reset(target); }  // NOLINT: implicit on purpose, Refs are assigned from pointers

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  void reset(T* target = nullptr) {
    ptr_ = target;
    if (target) {
      const Object* o = target;
      slot_ = o->slot();
      generation_ = o->generation();
    }
  }

  /// The target, or nullptr when there is none or it was destroyed.
  T* get() const { return ptr_ && Object::isAlive(slot_, generation_) ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref is empty or its target was destroyed; test it before use");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace dq
