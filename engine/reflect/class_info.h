#pragma once
// Reflection tables: each component class declares its settings, fields, properties and named
// methods once, in a static `reflect(ClassBuilder<T>&)`; the scene loader, delayed calls, tween
// completions, button bindings and the automation host all go through these tables.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/value.h"
#include "engine/reflect/value_codec.h"
#include "engine/scene/component.h"

namespace dq {

class ClassInfo;
/// The one ClassInfo of T, built on first use from T::reflect when T has one.
template <class T>
const ClassInfo& classOf();
template <>
const ClassInfo& classOf<Component>();

/// One field, setting or property of a class.
struct FieldInfo {
  std::string name;
  std::string typeName;  ///< for messages: "float", "vector3", "object", "Timer", "list of object"
  std::function<Value(void* self)> get;
  /// Writes `value`; on a value of the wrong kind returns false and says why in `error`.
  std::function<bool(void* self, const Value& value, std::string& error)> set;  ///< empty: read-only
};

/// Argument a named method takes: none, one value, or (Pair) a list of two values, which only
/// automation scripts pass (`call /Enemy:DamageManager.ApplyDamage 50 @/Bike`).
enum class ArgKind { None, Int, Float, Text, Object, Pair };

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<bool(void* self, const Value& arg, std::string& error)> call;
};

/// Everything the engine knows about one class. `self` pointers passed to the accessors are
/// `Component*` for component classes and `T*` for plain classes.
class ClassInfo {
 public:
  const std::string& name() const { return name_; }
  const ClassInfo* base() const { return base_; }
  bool isComponent() const { return isComponent_; }
  /// True if this class is `other` or derives from it.
  bool isA(const ClassInfo& other) const;
  /// A new, unattached component of this class (component classes that can be created only).
  std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }
  bool canCreate() const { return factory_ != nullptr; }
  uint8_t stepMask() const { return stepMask_; }

  /// Own and inherited members; the most derived declaration wins.
  const FieldInfo* field(std::string_view name) const;
  const MethodInfo* method(std::string_view name) const;
  const std::vector<FieldInfo>& ownFields() const { return fields_; }
  const std::vector<MethodInfo>& ownMethods() const { return methods_; }
  /// All fields, bases first (what messages and tools list).
  std::vector<const FieldInfo*> allFields() const;

 private:
  template <class T>
  friend class ClassBuilder;
  template <class T>
  friend const ClassInfo& classOf();

  std::string name_;
  const ClassInfo* base_ = nullptr;
  bool isComponent_ = false;
  std::function<std::unique_ptr<Component>()> factory_;
  uint8_t stepMask_ = 0;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

/// Classes by name, for content files and the automation host.
class ClassRegistry {
 public:
  static ClassRegistry& global();
  void add(const ClassInfo& cls);
  template <class T>
  void add() { add(classOf<T>()); }
  const ClassInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, const ClassInfo*, std::less<>> byName_;
};

namespace detail {
template <class T>
T* selfAs(void* p) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(static_cast<Component*>(p));
  else
    return static_cast<T*>(p);
}
template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(&T::reflect)>> : std::true_type {};
}  // namespace detail

/// Fills a ClassInfo; handed to `T::reflect`.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  ClassBuilder& name(std::string n) {
    info_.name_ = std::move(n);
    return *this;
  }
  /// Declares the reflected base class whose members T inherits.
  template <class B>
  ClassBuilder& base() {
    static_assert(std::is_base_of_v<B, T>, "base<B>() needs T to derive from B");
    info_.base_ = &classOf<B>();
    return *this;
  }

  /// A data member, read and written directly.
  template <class M, class C>
  ClassBuilder& field(std::string n, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(n);
    f.typeName = ValueCodec<M>::typeName();
    f.get = [member](void* self) { return ValueCodec<M>::encode(detail::selfAs<T>(self)->*member); };
    f.set = [member](void* self, const Value& v, std::string& err) {
      return ValueCodec<M>::decode(v, detail::selfAs<T>(self)->*member, err);
    };
    info_.fields_.push_back(std::move(f));
    return *this;
  }

  /// A property through a getter and an optional setter (the setter runs as game code would).
  template <class G, class S = std::nullptr_t>
  ClassBuilder& property(std::string n, G getter, S setter = nullptr) {
    using R = std::decay_t<std::invoke_result_t<G, T&>>;
    FieldInfo f;
    f.name = std::move(n);
    f.typeName = ValueCodec<R>::typeName();
    f.get = [getter](void* self) { return ValueCodec<R>::encode(std::invoke(getter, *detail::selfAs<T>(self))); };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      f.set = [setter](void* self, const Value& v, std::string& err) {
        R value{};
        if (!ValueCodec<R>::decode(v, value, err)) return false;
        std::invoke(setter, *detail::selfAs<T>(self), value);
        return true;
      };
    }
    info_.fields_.push_back(std::move(f));
    return *this;
  }

  /// A method callable by name, with no argument.
  template <class C>
  ClassBuilder& method(std::string n, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = std::move(n);
    m.arg = ArgKind::None;
    m.call = [fn](void* self, const Value&, std::string&) {
      (detail::selfAs<T>(self)->*fn)();
      return true;
    };
    info_.methods_.push_back(std::move(m));
    return *this;
  }

  /// A method callable by name with one int, float, text or object argument.
  template <class C, class A>
  ClassBuilder& method(std::string n, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::decay_t<A>;
    MethodInfo m;
    m.name = std::move(n);
    m.arg = argKindOf<Arg>();
    m.call = [fn](void* self, const Value& v, std::string& err) {
      Arg a{};
      if (!ValueCodec<Arg>::decode(v, a, err)) return false;
      (detail::selfAs<T>(self)->*fn)(a);
      return true;
    };
    info_.methods_.push_back(std::move(m));
    return *this;
  }

  /// A method callable by name with two arguments, each an int, float, text or object; the call
  /// passes them as a list of two values.
  template <class C, class A, class B>
  ClassBuilder& method(std::string n, void (C::*fn)(A, B)) {
    static_assert(std::is_base_of_v<C, T>);
    using ArgA = std::decay_t<A>;
    using ArgB = std::decay_t<B>;
    MethodInfo m;
    m.name = std::move(n);
    m.arg = ArgKind::Pair;
    m.call = [fn](void* self, const Value& v, std::string& err) {
      const ValueList* l = v.asList();
      if (!l || l->size() != 2) {
        err = "takes two arguments";
        return false;
      }
      ArgA a{};
      ArgB b{};
      if (!ValueCodec<ArgA>::decode((*l)[0], a, err) || !ValueCodec<ArgB>::decode((*l)[1], b, err))
        return false;
      (detail::selfAs<T>(self)->*fn)(a, b);
      return true;
    };
    info_.methods_.push_back(std::move(m));
    return *this;
  }

 private:
  template <class Arg>
  static constexpr ArgKind argKindOf() {
    if constexpr (std::is_same_v<Arg, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<Arg, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<Arg, std::string>) return ArgKind::Text;
    else return ArgKind::Object;
  }
  ClassInfo& info_;
};

template <class T>
const ClassInfo& classOf() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name_ = typeid(T).name();
    if constexpr (std::is_base_of_v<Component, T>) {
      i.isComponent_ = true;
      i.stepMask_ = stepMaskOf<T>();
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        i.factory_ = [] { return std::unique_ptr<Component>(new T()); };
      if constexpr (!std::is_same_v<T, Component>) i.base_ = &classOf<Component>();
    }
    if constexpr (detail::HasReflect<T>::value) {
      ClassBuilder<T> b(i);
      T::reflect(b);
    }
    return i;
  }();
  return info;
}

}  // namespace dq
