#pragma once
// A dynamically typed value: what content files, the automation host and named calls exchange
// with components through their reflection tables.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"

namespace dq {

struct Value;
using ValueList = std::vector<Value>;

/// Kinds in the order of Value's alternatives.
enum class ValueKind { None, Bool, Int, Float, Text, Vec2, Vec3, Vec4, Object, Asset, List };

struct Value {
  using Storage = std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3,
                               glm::vec4, Ref<Object>, std::shared_ptr<Asset>,
                               std::shared_ptr<ValueList>>;
  Storage v;

  Value() = default;
  Value(bool b) : v(b) {}  // NOLINT: values convert implicitly, like literals in a script
  Value(int i) : v(i) {}  // NOLINT
  Value(float f) : v(f) {}  // NOLINT
  Value(double d) : v(float(d)) {}  // NOLINT
  Value(const char* s) : v(std::string(s)) {}  // NOLINT
  Value(std::string s) : v(std::move(s)) {}  // NOLINT
  Value(glm::vec2 x) : v(x) {}  // NOLINT
  Value(glm::vec3 x) : v(x) {}  // NOLINT
  Value(glm::vec4 x) : v(x) {}  // NOLINT
  Value(Object* o) : v(Ref<Object>(o)) {}  // NOLINT
  Value(std::shared_ptr<Asset> a) : v(std::move(a)) {}  // NOLINT
  Value(ValueList list) : v(std::make_shared<ValueList>(std::move(list))) {}  // NOLINT

  ValueKind kind() const { return ValueKind(v.index()); }
  bool isNone() const { return kind() == ValueKind::None; }

  /// Numeric view: an Int or a Float as float; false for other kinds.
  bool asFloat(float& out) const;
  /// Int view: an Int, or a Float with an integral value.
  bool asInt(int& out) const;
  /// Vector view of up to 4 components (Vec2/3/4, or a List of numbers). Returns the count, 0 if none.
  int asFloats(float out[4]) const;
  /// The object, or nullptr if this is not a live object.
  Object* asObject() const;
  const ValueList* asList() const;
};

/// Name of a kind as used in error messages ("int", "float", "vector", ...).
const char* kindName(ValueKind kind);

}  // namespace dq
