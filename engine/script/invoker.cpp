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
  heap_.push_back({time_.time + std::max(0.0, delay), seq_++, &target, m, rate, time_.frameCount, false});
  std::push_heap(heap_.begin(), heap_.end(), Later{});
  return true;
}

void Invoker::cancel(const Component& target, std::string_view method) {
  for (Call& c : heap_)
    if (c.target.get() == &target && (method.empty() || c.method->name == method)) c.cancelled = true;
}

bool Invoker::isInvoking(const Component& target, std::string_view method) const {
  return std::any_of(heap_.begin(), heap_.end(), [&](const Call& c) {
    return !c.cancelled && c.target.get() == &target && (method.empty() || c.method->name == method);
  });
}

void Invoker::run() {
  std::vector<Call> later;  // scheduled during this frame: due in a later frame at the earliest
  while (!heap_.empty() && heap_.front().due <= time_.time + Scheduler::kTimeEpsilon) {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    Call c = heap_.back();
    heap_.pop_back();
    if (c.cancelled) continue;
    if (c.frame >= time_.frameCount) {
      later.push_back(c);
      continue;
    }
    Component* target = c.target.get();
    if (!target) continue;  // ended with its object
    if (c.rate > 0) {
      // Reschedule before the call, so the call may cancel its own timer.
      heap_.push_back({c.due + c.rate, seq_++, c.target, c.method, c.rate, time_.frameCount, false});
      std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
    std::string err;
    c.method->call(static_cast<Component*>(target), Value(), err);
  }
  for (Call& c : later) {
    heap_.push_back(c);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
  }
}

}  // namespace dq
