/*
 * Translates between typed C++ members and the loosely typed Value, one ValueCodec specialisation
 * per kind of type. encode cannot fail, while decode checks the kind, writes the result to out and
 * returns true, or returns false with a reason in err. Codecs build on each other: pointers decode
 * through Ref, lists through the codec of their element, and the vector types through
 * decodeFloats. typeName is the word that messages show for the type.
 */
#pragma once
// Conversions between C++ field types and Value, used by the reflection tables.

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/value.h"

namespace dq {

class GameObject;
class Component;

/// Field types that reflection understands. Specialise for new kinds of setting.
template <class T, class = void>
struct ValueCodec;

template <>
struct ValueCodec<bool> {
  static const char* typeName() { return "bool"; }
  static Value encode(bool b) { return b; }
  static bool decode(const Value& v, bool& out, std::string& err) {
    // Only a real bool passes; the int 1 is refused.
    if (auto* b = std::get_if<bool>(&v.v)) { out = *b; return true; }
    err = std::string("expected a bool, got ") + kindName(v.kind());
    return false;
  }
};

template <>
struct ValueCodec<int> {
  static const char* typeName() { return "int"; }
  static Value encode(int i) { return i; }
  static bool decode(const Value& v, int& out, std::string& err) {
    if (v.asInt(out)) return true;
    err = std::string("expected an int, got ") + kindName(v.kind());
    return false;
  }
};

template <>
struct ValueCodec<float> {
  static const char* typeName() { return "float"; }
  static Value encode(float f) { return f; }
  static bool decode(const Value& v, float& out, std::string& err) {
    if (v.asFloat(out) && std::isfinite(out)) return true;
    // Asking asFloat again tells the two failures apart: a number that is infinite or NaN, or a
    // value that is no number.
    err = v.asFloat(out) ? "expected a finite float" : std::string("expected a float, got ") + kindName(v.kind());
    return false;
  }
};

template <>
struct ValueCodec<std::string> {
  static const char* typeName() { return "text"; }
  static Value encode(const std::string& s) { return s; }
  static bool decode(const Value& v, std::string& out, std::string& err) {
    if (auto* s = std::get_if<std::string>(&v.v)) { out = *s; return true; }
    err = std::string("expected a text, got ") + kindName(v.kind());
    return false;
  }
};

namespace detail {
template <int N>
bool decodeFloats(const Value& v, float* out, std::string& err) {
  float f[4];
  // The count must match exactly: three numbers are refused for a vec4 and also for a vec2, so
  // nothing is padded or dropped.
  if (v.asFloats(f) != N) {
    err = "expected a vector of " + std::to_string(N) + " numbers, got " + kindName(v.kind());
    return false;
  }
  for (int i = 0; i < N; ++i) {
    if (!std::isfinite(f[i])) {
      err = "expected finite numbers";
      return false;
    }
    out[i] = f[i];
  }
  return true;
}
}  // namespace detail

template <>
struct ValueCodec<glm::vec2> {
  static const char* typeName() { return "vector2"; }
  static Value encode(glm::vec2 x) { return x; }
  // Passing the address of x relies on glm keeping the components as consecutive floats, so
  // decodeFloats can write out.x and out.y as out[0] and out[1].
  static bool decode(const Value& v, glm::vec2& out, std::string& err) { return detail::decodeFloats<2>(v, &out.x, err); }
};
template <>
struct ValueCodec<glm::vec3> {
  static const char* typeName() { return "vector3"; }
  static Value encode(glm::vec3 x) { return x; }
  static bool decode(const Value& v, glm::vec3& out, std::string& err) { return detail::decodeFloats<3>(v, &out.x, err); }
};
template <>
struct ValueCodec<glm::vec4> {
  static const char* typeName() { return "colour"; }
  static Value encode(glm::vec4 x) { return x; }
  static bool decode(const Value& v, glm::vec4& out, std::string& err) { return detail::decodeFloats<4>(v, &out.x, err); }
};

namespace detail {
// G is a template parameter so GameObject may still be incomplete where this header is read.
template <class T, class G = GameObject, class C = Component>
T* objectAs(Object* o) {
  if (!o) return nullptr;
  // A direct match comes first, so an object that already is a T is returned as it is.
  if (auto* t = dynamic_cast<T*>(o)) return t;
  if constexpr (!std::is_same_v<T, G>) {
    // A component class was asked for and a GameObject given, so the component is looked up on it.
    // A component of some other class gives null: its siblings are not searched.
    if (auto* g = dynamic_cast<G*>(o)) return g->template getComponent<T>();
  } else {
    // The opposite case: a GameObject was asked for and a component given, so the object carrying
    // it is the answer.
    if (auto* c = dynamic_cast<C*>(o)) return &c->gameObject();
  }
  return nullptr;
}
}  // namespace detail

/// A reference to a scene object or to a component (given as the object that carries it).
template <class T>
struct ValueCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static const char* typeName() { return "object"; }
  // The cast to the base pointer lets Value hold each reference as a plain Object, whatever T is;
  // decode finds the way back to T.
  static Value encode(const Ref<T>& r) { return static_cast<Object*>(r.get()); }
  static bool decode(const Value& v, Ref<T>& out, std::string& err) {
    // A reference to an object destroyed since is none, as every Ref to it now reads.
    if (v.isNone() || (v.kind() == ValueKind::Object && !v.asObject())) {
      out = nullptr;
      return true;
    }
    Object* o = v.asObject();
    // Destroyed objects were handled above, so null here means the value is of another kind.
    if (!o) {
      err = std::string("expected an object reference, got ") + kindName(v.kind());
      return false;
    }
    T* t = detail::objectAs<T>(o);
    if (!t) {
      err = "the object has no component of the needed class";
      return false;
    }
    out = t;
    return true;
  }
};

/// A plain pointer argument of a method called by name: decoded as a Ref, so a destroyed object
/// arrives as nullptr.
template <class T>
struct ValueCodec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static const char* typeName() { return "object"; }
  static Value encode(T* p) { return static_cast<Object*>(p); }
  static bool decode(const Value& v, T*& out, std::string& err) {
    Ref<T> r;
    // The Ref lives only for this call and the method receives a bare pointer. Decoding through it
    // gives pointers the same rules as Ref: none becomes nullptr, and a GameObject can stand for
    // its component.
    if (!ValueCodec<Ref<T>>::decode(v, r, err)) return false;
    out = r.get();
    return true;
  }
};

/// A shared asset of kind A.
template <class A>
struct ValueCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static const char* typeName() { return "asset"; }
  static Value encode(const std::shared_ptr<A>& a) { return std::static_pointer_cast<Asset>(a); }
  static bool decode(const Value& v, std::shared_ptr<A>& out, std::string& err) {
    if (v.isNone()) { out = nullptr; return true; }
    auto* a = std::get_if<std::shared_ptr<Asset>>(&v.v);
    if (!a) {
      err = std::string("expected an asset, got ") + kindName(v.kind());
      return false;
    }
    // The cast checks the real class of the asset and shares ownership with the Value.
    out = std::dynamic_pointer_cast<A>(*a);
    // A null asset inside the Value is accepted as null; only an existing asset of another class
    // is an error.
    if (*a && !out) {
      err = std::string("asset '") + (*a)->name() + "' is a " + (*a)->kind() + ", not the kind needed";
      return false;
    }
    return true;
  }
};

template <class E>
struct ValueCodec<std::vector<E>> {
  // Returns a string, not a literal, because the name is put together from the element's: a list
  // of int lists reads "list of list of int".
  static std::string typeName() { return std::string("list of ") + ValueCodec<E>::typeName(); }
  static Value encode(const std::vector<E>& list) {
    ValueList out;
    for (auto& e : list) out.push_back(ValueCodec<E>::encode(e));
    return out;
  }
  static bool decode(const Value& v, std::vector<E>& out, std::string& err) {
    const ValueList* list = v.asList();
    if (!list) {
      err = std::string("expected a list, got ") + kindName(v.kind());
      return false;
    }
    // Entries are decoded into a separate list, so one bad entry leaves out as it was instead of
    // half replaced.
    std::vector<E> result(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
      if (!ValueCodec<E>::decode((*list)[i], result[i], err)) {
        // The position is put in front at each level, so a bad first number in the third inner
        // list reads "entry 2: entry 0: expected an int, got ...".
        err = "entry " + std::to_string(i) + ": " + err;
        return false;
      }
    }
    out = std::move(result);
    return true;
  }
};

}  // namespace dq
