/*
 * Drives coroutines from wait to wait. start ties a coroutine to its owner and resumes it; each
 * co_await ends in wait, which files the routine's state in one of four queues, and resumeFrame or
 * resumeEndOfFrame takes it out again. The queues and the owner's list share the state, so a
 * stopped routine can lose its coroutine at once while its queue entry is skipped later.
 */
#include "engine/script/scheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace dq {

// Handling the exception here lets the coroutine go on to its final suspend point, where resume
// sees done() and finishes this routine alone.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::error("routine ended by an unknown exception");
  }
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  assert(s && "a Routine must be started with Component::startRoutine before it can wait");
  s->scheduler->wait(*s, kind, seconds);
}

Scheduler::~Scheduler() {
  // Destroy every coroutine frame that is still suspended.
  for (auto& s : nextFrame_) destroyFrame(*s);
  for (auto& s : endOfFrame_) destroyFrame(*s);
  gameWaits_.forEach([this](Timed& t) { destroyFrame(*t.state); });
  realWaits_.forEach([this](Timed& t) { destroyFrame(*t.state); });
}

// Clearing the handle makes a second call do nothing, so active_ drops only once per routine.
void Scheduler::destroyFrame(RoutineState& s) {
  if (!s.handle) return;
  s.handle.destroy();
  s.handle = nullptr;
  --active_;
}

void Scheduler::start(Component& owner, Routine routine) {
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.release();
  if (!s->handle) return;
  s->owner = &owner;
  s->scheduler = this;
  // Must be set before the first resume, because the first co_await reads it in await_suspend.
  s->handle.promise().state = s.get();
  owner.routines_.push_back(s);
  ++active_;
  resume(s);
}

void Scheduler::stopAll(Component& owner) {
  for (auto& s : owner.routines_) {
    if (s->cancelled) continue;
    s->cancelled = true;
    // A coroutine must not be destroyed while its body executes, as when a routine stops its own
    // owner's routines; resume finishes it once it suspends.
    if (!s->running) destroyFrame(*s);
  }
  // A running routine removes itself when it suspends or ends.
  std::erase_if(owner.routines_, [](auto& s) { return !s->running; });
}

void Scheduler::wait(RoutineState& state, WaitKind kind, double seconds) {
  state.waitFrame = time_.frameCount;
  // The queue entry shares ownership, so the state stays valid after it leaves the owner's list.
  auto self = state.shared_from_this();
  switch (kind) {
    case WaitKind::NextFrame: nextFrame_.push_back(std::move(self)); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(std::move(self)); break;
    case WaitKind::GameSeconds:
      gameWaits_.push({time_.time + seconds, seq_++, std::move(self)});
      break;
    case WaitKind::RealSeconds:
      realWaits_.push({time_.realtimeSinceStartup + seconds, seq_++, std::move(self)});
      break;
  }
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& s) {
  if (s->cancelled || !s->handle) return;
  Component* owner = s->owner.get();
  if (!owner || !owner->gameObject().activeInHierarchy()) {
    // The owner died or was hidden without stopAll (cannot happen through the World, but a
    // routine must never run without its object).
    s->cancelled = true;
    destroyFrame(*s);
    return;
  }
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done() || s->cancelled) finish(*s);
}

void Scheduler::finish(RoutineState& s) {
  destroyFrame(s);
  s.cancelled = true;
  if (Component* owner = s.owner.get())
    std::erase_if(owner->routines_, [&](auto& p) { return p.get() == &s; });
}

void Scheduler::resumeDue(TimerQueue<Timed>& queue, double now) {
  // Waits begun in this frame end in a later frame at the earliest.
  Timed t;
  while (queue.popDue(now + kTimeEpsilon, t)) {
    if (t.state->cancelled) continue;
    // A zero-second wait begun in frame 7 is already due in frame 7, but is held back until frame
    // 8.
    if (t.state->waitFrame >= time_.frameCount) {
      tooNew_.push_back(std::move(t));
      continue;
    }
    resume(t.state);
  }
  t = Timed{};
  for (Timed& held : tooNew_) queue.push(std::move(held));
  tooNew_.clear();
}

void Scheduler::resumeFrame() {
  ready_.swap(nextFrame_);
  for (auto& s : ready_) {
    if (s->waitFrame >= time_.frameCount) {
      nextFrame_.push_back(std::move(s));
      continue;
    }
    resume(s);
  }
  ready_.clear();
  resumeDue(gameWaits_, time_.time);
  resumeDue(realWaits_, time_.realtimeSinceStartup);
}

void Scheduler::resumeEndOfFrame() {
  ready_.swap(endOfFrame_);
  // There is no frame check here: a wait begun earlier in this frame ends in it. A routine that
  // waits for the end of the frame again lands in the emptied endOfFrame_ and resumes a frame
  // later.
  for (auto& s : ready_) resume(s);
  ready_.clear();
}

}  // namespace dq
