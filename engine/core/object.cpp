#include "engine/core/object.h"

namespace dq {
namespace {

// Slot table shared by every Object of the process. Only the main thread creates and destroys
// objects, so no lock is taken.
struct SlotTable {
  std::vector<uint32_t> generations;  // even = free, odd = live
  std::vector<uint32_t> freeSlots;
};

SlotTable& table() {
  static SlotTable t;
  return t;
}

}  // namespace

Object::Object() {
  SlotTable& t = table();
  if (t.freeSlots.empty()) {
    slot_ = uint32_t(t.generations.size());
    t.generations.push_back(0);
  } else {
    slot_ = t.freeSlots.back();
    t.freeSlots.pop_back();
  }
  generation_ = ++t.generations[slot_];
}

Object::~Object() {
  SlotTable& t = table();
  ++t.generations[slot_];
  t.freeSlots.push_back(slot_);
}

bool Object::isAlive(uint32_t slot, uint32_t generation) {
  const SlotTable& t = table();
  return slot < t.generations.size() && t.generations[slot] == generation;
}

}  // namespace dq
