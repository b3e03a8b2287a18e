#pragma once
// A named call kept as data: what an interface button's click list holds and content files write
// as {"call": {"target": {"ref": "/Game"}, "component": "PT07GamePlay", "method": "StartLevel",
// "arg": 3}}.

#include <string>

#include "engine/core/object.h"
#include "engine/core/value.h"
#include "engine/reflect/value_codec.h"

namespace dq {

class World;

struct CallBinding {
  Ref<Object> target;     ///< the scene object to call (a component stands for its object)
  std::string component;  ///< class name; empty: every component of the object that has `method`
  std::string method;     ///< name in the class's reflection table
  Value arg;              ///< none, or the one int, float, text or object the method takes

  /// Makes the call now. False with a reason if the target is gone, it has no such component or
  /// nothing has the method; with a component, also if the argument is wrong.
  bool invoke(World& world, std::string& error) const;
};

/// A binding travels as a list ["call", target, component, method, arg], so copying an object
/// (World::instantiate) points a binding inside the copied tree at the copy.
template <>
struct ValueCodec<CallBinding> {
  static const char* typeName() { return "call"; }
  static Value encode(const CallBinding& b) {
    return ValueList{Value("call"), Value(b.target.get()), Value(b.component), Value(b.method),
                     b.arg};
  }
  static bool decode(const Value& v, CallBinding& out, std::string& err) {
    if (v.isNone()) {
      out = CallBinding{};
      return true;
    }
    const ValueList* l = v.asList();
    const std::string* mark = l && l->size() == 5 ? std::get_if<std::string>(&(*l)[0].v) : nullptr;
    const Ref<Object>* target = mark ? std::get_if<Ref<Object>>(&(*l)[1].v) : nullptr;
    const std::string* component = mark ? std::get_if<std::string>(&(*l)[2].v) : nullptr;
    const std::string* method = mark ? std::get_if<std::string>(&(*l)[3].v) : nullptr;
    if (!mark || *mark != "call" || (!target && !(*l)[1].isNone()) || !component || !method) {
      err = std::string("expected a call, got ") + kindName(v.kind());
      return false;
    }
    out.target = target ? *target : Ref<Object>();
    out.component = *component;
    out.method = *method;
    out.arg = (*l)[4];
    return true;
  }
};

}  // namespace dq
