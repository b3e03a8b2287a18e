/*
 * Calls methods by name after a delay, once or repeatedly. add looks the method up and queues a
 * call stamped with the current frame; run later takes the due calls off the queue and makes them.
 * Cancelling only marks a queued call, and run drops marked calls as well as those whose target is
 * gone.
 */
#include "engine/script/invoker.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/game_object.h"
#include "engine/script/scheduler.h"

namespace dq {

bool Invoker::add(Component& target, std::string_view method, double delay, double rate) {
  const MethodInfo* m = target.classInfo().method(method);
  if (!m || m->arg != ArgKind::None) {
    Log::warning("Trying to invoke method " + target.classInfo().name() + "." + std::string(method) +
                 " on '" + target.gameObject().name() + "': no such method without arguments");
    return false;
  }
  calls_.push({time_.time + std::max(0.0, delay), seq_++, &target, m, rate, time_.frameCount, false});
  return true;
}

void Invoker::cancel(const Component& target, std::string_view method) {
  // A marked call stays queued until its due time, since the queue gives up only its earliest
  // entry.
  calls_.forEach([&](Call& c) {
    if (c.target.get() == &target && (method.empty() || c.method->name == method)) c.cancelled = true;
  });
}

bool Invoker::isInvoking(const Component& target, std::string_view method) const {
  bool any = false;
  calls_.forEach([&](const Call& c) {
    any = any || (!c.cancelled && c.target.get() == &target && (method.empty() || c.method->name == method));
  });
  return any;
}

void Invoker::run() {
  // Calls scheduled during this frame are due in a later frame at the earliest.
  Call c;
  while (calls_.popDue(time_.time + Scheduler::kTimeEpsilon, c)) {
    if (c.cancelled) continue;
    if (c.frame >= time_.frameCount) {
      later_.push_back(c);
      continue;
    }
    Component* target = c.target.get();
    if (!target) continue;  // ended with its object
    // The next due time counts from the planned one, so lateness doesn't add up: due 1.0, rate
    // 0.5, run at 1.02 gives 1.5. The new frame stamp limits a timer to one call per frame.
    if (c.rate > 0) {
      // Reschedule before the call, so the call may cancel its own timer.
      calls_.push({c.due + c.rate, seq_++, c.target, c.method, c.rate, time_.frameCount, false});
    }
    std::string err;
    c.method->call(static_cast<Component*>(target), Value(), err);
  }
  for (Call& held : later_) calls_.push(held);
  later_.clear();
}

}  // namespace dq
