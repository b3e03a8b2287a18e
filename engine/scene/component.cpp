/*
 * Forwards a component's requests to its World: enabling goes to the lifecycle steps, routines to
 * the scheduler, delayed calls to the invoker. The World is reached through owner_, which
 * GameObject::addComponent sets only after construction; setEnabled and isActiveAndEnabled allow
 * for it being null.
 */
#include "engine/scene/component.h"

#include "engine/reflect/class_info.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {

Component::Component() = default;

World& Component::world() const { return owner_->world(); }

Component::~Component() {
  if (!routines_.empty() && owner_) owner_->world().scheduler().stopAll(*this);
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an owner, while the object is being built or after the destruction step, only the flag
  // changes.
  if (!owner_ || owner_->isBeingBuilt() || destroyed_) return;
  if (on) {
    if (owner_->activeInHierarchy()) world().componentBecameActive(*this);
  } else {
    world().componentBecameInactive(*this);
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::startRoutine(Routine routine) {
  if (!owner_->activeInHierarchy()) return;  // a hidden object runs no routine
  world().scheduler().start(*this, std::move(routine));
}

void Component::stopAllRoutines() { world().scheduler().stopAll(*this); }

void Component::invoke(std::string_view method, float delay) { world().invoker().add(*this, method, delay); }

void Component::invokeRepeating(std::string_view method, float delay, float rate) {
  world().invoker().add(*this, method, delay, rate);
}

void Component::cancelInvoke() { world().invoker().cancel(*this); }
void Component::cancelInvoke(std::string_view method) {
  // An empty name cancels nothing; cancelling everything takes the overload without arguments.
  if (!method.empty()) world().invoker().cancel(*this, method);
}
bool Component::isInvoking(std::string_view method) const { return world().invoker().isInvoking(*this, method); }

}  // namespace dq
