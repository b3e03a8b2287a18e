#pragma once
// Delayed calls of a method by name ("FalsePausePanel" 1.1 s later) and repeating timers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/script/timer_queue.h"

namespace dq {

class Component;
struct MethodInfo;

class Invoker {
 public:
  explicit Invoker(const Time& time) : time_(time) {}

  /// Calls `method` of `target` after `delay` seconds of game time, then every `rate` seconds
  /// if rate > 0. Returns false (and logs) if the class has no such method taking no argument.
  bool add(Component& target, std::string_view method, double delay, double rate = 0);
  /// Cancels the pending calls of `target` (of one method, or all when method is empty).
  void cancel(const Component& target, std::string_view method = {});
  bool isInvoking(const Component& target, std::string_view method) const;
  /// Frame step 6: runs the calls that are due, in the order they are due.
  void run();
  size_t pendingCount() const { return calls_.size(); }

 private:
  struct Call {
    double due = 0;
    uint64_t seq = 0;
    Ref<Component> target;
    const MethodInfo* method = nullptr;
    double rate = 0;
    int64_t frame = 0;  // frame it was scheduled in
    bool cancelled = false;
  };
  const Time& time_;
  TimerQueue<Call> calls_;
  std::vector<Call> later_;  // run()'s calls scheduled in the frame being run, kept for its capacity
  uint64_t seq_ = 0;
};

}  // namespace dq
