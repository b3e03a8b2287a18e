/*
 * Runs tweens as records in one vector: a request appends a record, the builder edits it by id,
 * and update() advances it by the game-time delta. The start value is read from the transform once
 * the delay has passed, so a tween sets out from wherever the object stands then. Cancelling and
 * finishing both only set a flag, and flagged records are erased at the end of update().
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {

// Searches by id on each call, since a pointer into the vector would dangle when it grows. Null
// once the tween has been erased, which turns the setters into no-ops.
Tween* TweenSystem::Builder::get() {
  for (Tween& t : system_.tweens_)
    if (t.id == id_) return &t;
  return nullptr;
}

TweenSystem::Builder& TweenSystem::Builder::setDelay(float seconds) {
  if (Tween* t = get()) t->delay = std::max(0.0f, seconds);
  return *this;
}
TweenSystem::Builder& TweenSystem::Builder::setEase(Ease curve) {
  if (Tween* t = get()) t->curve = curve;
  return *this;
}
TweenSystem::Builder& TweenSystem::Builder::setLoopPingPong() {
  if (Tween* t = get()) t->pingPong = true;
  return *this;
}
TweenSystem::Builder& TweenSystem::Builder::setSpace(TweenSpace space) {
  if (Tween* t = get()) t->space = space;
  return *this;
}
TweenSystem::Builder& TweenSystem::Builder::setOnComplete(GameObject* object, std::string method) {
  if (Tween* t = get()) {
    t->completeTarget = object;
    t->completeMethod = std::move(method);
  }
  return *this;
}

TweenSystem::Builder TweenSystem::add(GameObject& target, TweenKind kind, glm::vec3 to, float duration) {
  Tween t;
  t.id = nextId_++;
  t.target = &target;
  t.kind = kind;
  t.to = to;
  t.duration = std::max(0.0f, duration);
  tweens_.push_back(std::move(t));
  return Builder(*this, tweens_.back().id);
}

TweenSystem::Builder TweenSystem::move(GameObject& target, glm::vec3 to, float duration) {
  return add(target, TweenKind::Move, to, duration);
}
TweenSystem::Builder TweenSystem::rotate(GameObject& target, glm::vec3 eulerDegrees, float duration) {
  return add(target, TweenKind::Rotate, eulerDegrees, duration);
}
TweenSystem::Builder TweenSystem::scale(GameObject& target, glm::vec3 to, float duration) {
  return add(target, TweenKind::Scale, to, duration);
}

void TweenSystem::cancel(const GameObject& target) {
  for (Tween& t : tweens_)
    if (t.target.get() == &target) t.cancelled = true;
}

bool TweenSystem::isTweening(const GameObject& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return !t.cancelled && t.target.get() == &target; });
}

size_t TweenSystem::activeCount() const {
  return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.cancelled; }));
}

glm::vec3 TweenSystem::current(const Tween& t) const {
  Transform& tr = t.target->transform();
  bool local = t.space == TweenSpace::Local;
  switch (t.kind) {
    case TweenKind::Move: return local ? tr.localPosition() : tr.position();
    case TweenKind::Rotate: return local ? tr.localEulerAngles() : tr.eulerAngles();
    case TweenKind::Scale: return tr.localScale();
  }
  return {};
}

// The fraction may leave 0 to 1: from 0 to 10, a fraction of 1.1 gives 11. Angles blend number by
// number, so 350 to 10 turns back through 180.
void TweenSystem::apply(Tween& t, float fraction) {
  glm::vec3 v = t.from + (t.to - t.from) * fraction;
  Transform& tr = t.target->transform();
  bool local = t.space == TweenSpace::Local;
  switch (t.kind) {
    case TweenKind::Move: local ? tr.setLocalPosition(v) : tr.setPosition(v); break;
    case TweenKind::Rotate: local ? tr.setLocalEulerAngles(v) : tr.setEulerAngles(v); break;
    case TweenKind::Scale: tr.setLocalScale(v); break;
  }
}

void TweenSystem::update() {
  const float dt = time_.deltaTime;
  const size_t count = tweens_.size();  // tweens requested by completion calls start next frame
  for (size_t i = 0; i < count; ++i) {
    Tween& t = tweens_[i];
    if (t.cancelled) continue;
    if (!t.target) {
      t.cancelled = true;
      continue;
    }
    t.elapsed += dt;
    if (t.elapsed < t.delay) continue;
    if (!t.begun) {
      t.begun = true;
      t.from = current(t);
    }
    // Time past the delay counts: with a delay of 0.5 and 0.52 elapsed, the tween starts 0.02
    // seconds in.
    const float run = t.elapsed - t.delay;
    if (t.pingPong) {
      // A zero duration would make fmod return NaN; such a tween stays in the list without moving.
      if (t.duration <= 0.0f) continue;
      // With a duration of 2, a run of 5 gives phase 1, halfway out; a run of 7 gives phase 3,
      // halfway back.
      const float phase = std::fmod(run, 2.0f * t.duration);
      // Each way eases on its own, so an overshooting curve overshoots at both ends.
      if (phase < t.duration) {
        apply(t, ease(t.curve, phase / t.duration));
      } else {
        apply(t, 1.0f - ease(t.curve, (phase - t.duration) / t.duration));
      }
      continue;
    }
    if (t.duration > 0.0f && run < t.duration) {
      apply(t, ease(t.curve, run / t.duration));
      continue;
    }
    apply(t, 1.0f);
    // Flagged before the completion call, so isTweening() no longer counts this tween if the
    // called method asks.
    t.cancelled = true;
    if (!t.completeMethod.empty()) {
      Ref<GameObject> target = t.completeTarget;
      std::string method = t.completeMethod;  // `t` may move when the call requests tweens
      if (target) world_.sendMessage(*target, method);
    }
  }
  // Erasing waits until the loop is over, because removing records earlier would shift the indexes
  // it walks.
  std::erase_if(tweens_, [](const Tween& t) { return t.cancelled; });
}

}  // namespace dq
