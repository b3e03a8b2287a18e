#pragma once
// The waits of routines and delayed calls, earliest first: ordered by due time, then by the order
// they were added (`seq`, which only grows).
//
// Waits of one length begun frame after frame fall due in the order they were added, so most
// entries are appended to a sorted run and taken from its front, both O(1); a wheel or heap of
// every entry would pay a sift per entry instead, and a frame where 100,000 routines end their
// wait together went mostly into that. An entry that fits behind no run goes to a heap. Taking the
// earliest compares the fronts of the runs and the heap's top, so the order is exactly that of
// one heap over every entry. Storage is kept from frame to frame: after the first frames at a
// given load, adding and taking entries allocates nothing.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dq {

/// `Entry` has `double due` and `uint64_t seq`; it must be default-constructible and movable.
template <class Entry>
class TimerQueue {
 public:
  /// Sorted runs kept besides the heap: about the number of different wait lengths in use at once.
  static constexpr size_t kRuns = 8;

  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] size_t size() const { return size_; }

  /// Adds an entry; its (due, seq) must differ from every entry's already in.
  void push(Entry e) {
    ++size_;
    Run* best = nullptr;
    if (latest_ >= 0 && before(runs_[size_t(latest_)].back(), e)) {
      best = &runs_[size_t(latest_)];  // after every run's last entry: the common case of one wait length
    } else {
      for (Run& r : runs_) {
        if (r.count > 0 && before(r.back(), e) && (!best || before(best->back(), r.back()))) best = &r;
      }
      if (!best) {
        for (size_t i = 0; i < kRuns && !best; ++i)
          if (runs_[i].count == 0) best = &runs_[i];
      }
    }
    if (!best) {
      heap_.push_back(std::move(e));
      std::push_heap(heap_.begin(), heap_.end(), Later{});
      return;
    }
    if (best->count == 0) nonEmpty_ |= 1u << (best - runs_.data());
    best->pushBack(std::move(e));
    if (latest_ < 0 || before(runs_[size_t(latest_)].back(), best->back())) latest_ = int(best - runs_.data());
  }

  /// Takes the earliest entry into `out` if it is due at `limit` or before; false if none is.
  bool popDue(double limit, Entry& out) {
    Run* run = nullptr;
    const Entry* first = heap_.empty() ? nullptr : &heap_.front();
    for (unsigned mask = nonEmpty_; mask != 0; mask &= mask - 1) {
      Run& r = runs_[size_t(std::countr_zero(mask))];
      if (!first || before(r.front(), *first)) {
        first = &r.front();
        run = &r;
      }
    }
    if (!first || first->due > limit) return false;
    --size_;
    if (!run) {
      std::pop_heap(heap_.begin(), heap_.end(), Later{});
      out = std::move(heap_.back());
      heap_.pop_back();
      return true;
    }
    run->popFront(out);
    if (run->count == 0) {
      nonEmpty_ &= ~(1u << (run - runs_.data()));
      if (latest_ == run - runs_.data()) {
        latest_ = -1;
        for (unsigned mask = nonEmpty_; mask != 0; mask &= mask - 1) {
          const int i = std::countr_zero(mask);
          if (latest_ < 0 || before(runs_[size_t(latest_)].back(), runs_[size_t(i)].back())) latest_ = i;
        }
      }
    }
    return true;
  }

  /// Calls `f(entry)` for every entry, in no particular order.
  template <class F>
  void forEach(F&& f) {
    for (Entry& e : heap_) f(e);
    for (Run& r : runs_)
      for (size_t i = 0; i < r.count; ++i) f(r.at(i));
  }
  template <class F>
  void forEach(F&& f) const {
    const_cast<TimerQueue*>(this)->forEach([&](const Entry& e) { f(e); });
  }

 private:
  static bool before(const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; }
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const { return before(b, a); }
  };

  // Entries in (due, seq) order in a ring buffer whose size is a power of two.
  struct Run {
    std::vector<Entry> ring;
    size_t head = 0;
    size_t count = 0;
    Entry& at(size_t i) { return ring[(head + i) & (ring.size() - 1)]; }
    Entry& front() { return ring[head]; }
    Entry& back() { return at(count - 1); }
    void pushBack(Entry e) {
      if (count == ring.size()) grow();
      at(count++) = std::move(e);
    }
    void popFront(Entry& out) {
      out = std::move(ring[head]);  // a moved-from entry holds nothing (its routine is let go)
      head = (head + 1) & (ring.size() - 1);
      if (--count == 0) head = 0;
    }
    void grow() {
      std::vector<Entry> bigger(std::max<size_t>(16, ring.size() * 2));
      for (size_t i = 0; i < count; ++i) bigger[i] = std::move(at(i));
      ring = std::move(bigger);
      head = 0;
    }
  };

  std::array<Run, kRuns> runs_;
  std::vector<Entry> heap_;  // what fits behind no run: a binary heap, earliest on top
  int latest_ = -1;          // index of the non-empty run with the latest last entry, -1 when none
  unsigned nonEmpty_ = 0;    // bit i: runs_[i] holds entries
  size_t size_ = 0;
};

}  // namespace dq
