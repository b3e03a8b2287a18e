#pragma once
// Runs routines: keeps each waiting one in the queue of what it waits for and resumes it in the
// frame step where its wait ends.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/script/routine.h"
#include "engine/script/timer_queue.h"

namespace dq {

class Component;

/// One started routine. Shared by the scheduler's queues and its owner's list, so a stopped
/// routine's queue entries can be skipped safely.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
  Routine::Handle handle;
  Ref<Component> owner;
  Scheduler* scheduler = nullptr;
  int64_t waitFrame = 0;  // frame in which the current wait began
  bool running = false;
  bool cancelled = false;
};

class Scheduler {
 public:
  /// A wait whose due time is within this many seconds counts as passed: sums of frame deltas
  /// must not push a wait a whole frame late.
  static constexpr double kTimeEpsilon = 1e-6;

  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;  // deleted on purpose: queues hold pointers to it
  Scheduler& operator=(const Scheduler&) = delete;

  /// Starts `routine` on `owner` and runs it up to its first wait.
  void start(Component& owner, Routine routine);
  /// Ends every routine of `owner` (the frames are destroyed at once unless one is running).
  void stopAll(Component& owner);
  /// Frame step 8: resumes routines waiting for the next frame or whose seconds have passed.
  void resumeFrame();
  /// Frame step 12: resumes routines waiting for the end of the frame.
  void resumeEndOfFrame();
  /// Routines started and not yet finished or stopped.
  size_t activeCount() const { return active_; }

  /// Called by a routine's wait.
  void wait(RoutineState& state, WaitKind kind, double seconds);

 private:
  struct Timed {
    double due;
    uint64_t seq;
    std::shared_ptr<RoutineState> state;
  };
  void resume(const std::shared_ptr<RoutineState>& s);
  void destroyFrame(RoutineState& s);  // destroys its coroutine frame if it still has one
  void finish(RoutineState& s);
  void resumeDue(TimerQueue<Timed>& queue, double now);

  const Time& time_;
  std::vector<std::shared_ptr<RoutineState>> nextFrame_;
  std::vector<std::shared_ptr<RoutineState>> endOfFrame_;
  // The queue being resumed, swapped out so waits begun meanwhile go to the next round. A member,
  // so the two queues keep their capacity from frame to frame instead of reallocating.
  std::vector<std::shared_ptr<RoutineState>> ready_;
  TimerQueue<Timed> gameWaits_;
  TimerQueue<Timed> realWaits_;
  std::vector<Timed> tooNew_;  // resumeDue's waits begun in the frame being resumed, kept for its capacity
  uint64_t seq_ = 0;
  size_t active_ = 0;
};

}  // namespace dq
