/*
 * Makes a stored call by resolving its names at the moment of the call. The target becomes a
 * GameObject, which then gets a message when no component is named, or has the method called on
 * one matching component.
 */
#include "engine/reflect/call_binding.h"

#include "engine/reflect/class_info.h"
#include "engine/scene/world.h"

namespace dq {

namespace {
bool classNamed(const ClassInfo& cls, const std::string& name) {
  for (const ClassInfo* c = &cls; c; c = c->base())
    if (c->name() == name) return true;
  return false;
}
}  // namespace

bool CallBinding::invoke(World& world, std::string& error) const {
  GameObject* object = detail::objectAs<GameObject>(target.get());
  if (!object) {
    error = "the target of call '" + method + "' is gone";
    return false;
  }
  if (component.empty()) {
    if (world.sendMessage(*object, method, arg, true)) return true;
    error = "no component of '" + object->path() + "' has a method '" + method + "'";
    return false;
  }
  for (auto& c : object->components()) {
    // The first match decides, even if its call fails; a base class name matches too.
    if (classNamed(c->classInfo(), component)) return world.callMethod(*c, method, arg, error);
  }
  error = "'" + object->path() + "' has no " + component + " component";
  return false;
}

}  // namespace dq
