/*
 * Views a dynamically typed Value as a number, vector, object or list, and reports a mismatch
 * through the return value instead of throwing. Each view tests the alternative held in the
 * variant and converts only between closely related kinds. The base Asset answers for assets
 * without members: reads fail and writes return an error text.
 */
#include "engine/core/value.h"

#include <cmath>

namespace dq {

bool Asset::getMember(std::string_view, Value&) const { return false; }
bool Asset::setMember(std::string_view name, const Value&, std::string& error) {
  error = std::string(kind()) + " '" + name_ + "' has no member '" + std::string(name) + "'";
  return false;
}

bool Value::asFloat(float& out) const {
  if (auto* f = std::get_if<float>(&v)) { out = *f; return true; }
  // Large ints lose precision here: 16777217 comes out as 16777216.
  if (auto* i = std::get_if<int>(&v)) { out = float(*i); return true; }
  return false;
}

bool Value::asInt(int& out) const {
  if (auto* i = std::get_if<int>(&v)) { out = *i; return true; }
  if (auto* f = std::get_if<float>(&v)) {
    // As a float the limit rounds to 2147483648, so the strict comparison keeps the cast within
    // int's range. 3.0 passes as 3; 3.5, NaN and infinity are refused.
    if (std::isfinite(*f) && std::floor(*f) == *f && std::fabs(*f) < 2147483647.0f) {
      out = int(*f);
      return true;
    }
  }
  return false;
}

int Value::asFloats(float out[4]) const {
  if (auto* a = std::get_if<glm::vec2>(&v)) { out[0] = a->x; out[1] = a->y; return 2; }
  if (auto* b = std::get_if<glm::vec3>(&v)) { out[0] = b->x; out[1] = b->y; out[2] = b->z; return 3; }
  if (auto* c = std::get_if<glm::vec4>(&v)) {
    out[0] = c->x; out[1] = c->y; out[2] = c->z; out[3] = c->w;
    return 4;
  }
  if (auto* l = asList()) {
    // An element that isn't a number fails the whole list, though earlier slots of out may already
    // be written; use out only up to the returned count.
    if (l->empty() || l->size() > 4) return 0;
    for (size_t i = 0; i < l->size(); ++i)
      if (!(*l)[i].asFloat(out[i])) return 0;
    return int(l->size());
  }
  return 0;
}

Object* Value::asObject() const {
  if (auto* r = std::get_if<Ref<Object>>(&v)) return r->get();
  return nullptr;
}

const ValueList* Value::asList() const {
  if (auto* l = std::get_if<std::shared_ptr<ValueList>>(&v)) return l->get();
  return nullptr;
}

const char* kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None: return "nothing";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::Text: return "text";
    case ValueKind::Vec2: return "vector2";
    case ValueKind::Vec3: return "vector3";
    case ValueKind::Vec4: return "vector4";
    case ValueKind::Object: return "object";
    case ValueKind::Asset: return "asset";
    case ValueKind::List: return "list";
  }
  return "?";
}

}  // namespace dq
