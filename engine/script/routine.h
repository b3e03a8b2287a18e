#pragma once
// Timed routines as C++20 coroutines:
//
//   dq::Routine FadeInOut::FadeProcess() {
//     setAlpha(0);
//     co_await dq::WaitForSeconds(0.005f);  // game time; held while the time scale is 0
//     ...
//   }
//   startRoutine(FadeProcess());            // runs at once up to its first wait

#include <coroutine>
#include <exception>
#include <memory>

namespace dq {

class Component;
class Scheduler;
struct RoutineState;

/// The coroutine type of a routine. Holds the coroutine until a component starts it.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // set when started; owned by the scheduler's records
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;  // deleted on purpose: one coroutine, one owner
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Gives up the coroutine (to the scheduler).
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// What a routine waits for.
enum class WaitKind { NextFrame, EndOfFrame, GameSeconds, RealSeconds };

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes on the next frame.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame}; }
/// Resumes at the end of this frame, after drawing.
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame}; }
/// Resumes on the first frame after `seconds` of game time have passed.
inline WaitAwaiter WaitForSeconds(double seconds) { return {WaitKind::GameSeconds, seconds}; }
/// Resumes on the first frame after `seconds` of real time have passed.
inline WaitAwaiter WaitForSecondsRealtime(double seconds) { return {WaitKind::RealSeconds, seconds}; }

}  // namespace dq
