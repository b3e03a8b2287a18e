/*
 * Answers lookups over the reflection tables by following base pointers from the derived class
 * upwards, and keeps the registry that finds a class by name. The tables are function statics,
 * built once and never copied afterwards, so their addresses serve as identities.
 */
#include "engine/reflect/class_info.h"

#include <algorithm>

namespace dq {

template <>
const ClassInfo& classOf<Component>() {
  static const ClassInfo info = [] {
    ClassInfo i;
    ClassBuilder<Component> b(i);
    b.name("Component").property("enabled", &Component::enabled, &Component::setEnabled);
    // Set here because the general classOf, which marks the other component classes, does not run
    // for Component itself.
    i.isComponent_ = true;
    return i;
  }();
  return info;
}

bool ClassInfo::isA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    if (c == &other) return true;
  return false;
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    for (auto& f : c->fields_)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* ClassInfo::method(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    for (auto& m : c->methods_)
      if (m.name == n) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::allFields() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->base_) chain.push_back(c);
  std::vector<const FieldInfo*> out;
  // The chain was gathered derived first, so it is read backwards. A name declared in both base
  // and derived class is listed twice.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields_) out.push_back(&f);
  return out;
}

ClassRegistry& ClassRegistry::global() {
  static ClassRegistry r;
  return r;
}

// Adding a second class under the same name replaces the first.
void ClassRegistry::add(const ClassInfo& cls) { byName_[cls.name()] = &cls; }

const ClassInfo* ClassRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, c] : byName_) out.push_back(n);
  return out;
}

}  // namespace dq
