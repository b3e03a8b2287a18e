#pragma once
// Settings that are enums travel as their names ("MiddleCenter", "Radial360"): specialise
// EnumNames<E> with the names in the enum's order and reflection reads and writes them (an int
// is taken as the position in that list).

#include <array>
#include <string>
#include <type_traits>

#include "engine/reflect/value_codec.h"

namespace dq {

/// Specialise with `static constexpr const char* typeName` and `static constexpr std::array names`.
template <class E>
struct EnumNames;

namespace detail {
template <class E, class = void>
struct IsNamedEnum : std::false_type {};
template <class E>
struct IsNamedEnum<E, std::void_t<decltype(EnumNames<E>::names)>> : std::is_enum<E> {};
}  // namespace detail

template <class E>
struct ValueCodec<E, std::enable_if_t<detail::IsNamedEnum<E>::value>> {
  static const char* typeName() { return EnumNames<E>::typeName; }
  static Value encode(E e) {
    const auto& names = EnumNames<E>::names;
    const size_t i = size_t(e);
    return i < names.size() ? Value(names[i]) : Value(int(i));
  }
  static bool decode(const Value& v, E& out, std::string& err) {
    const auto& names = EnumNames<E>::names;
    if (auto* s = std::get_if<std::string>(&v.v)) {
      for (size_t i = 0; i < names.size(); ++i) {
        if (*s == names[i]) {
          out = E(i);
          return true;
        }
      }
    } else if (int i = 0; v.asInt(i) && i >= 0 && size_t(i) < names.size()) {
      out = E(i);
      return true;
    }
    err = std::string("expected one of");
    for (size_t i = 0; i < names.size(); ++i) err += std::string(i ? ", " : " ") + names[i];
    err += v.kind() == ValueKind::Text ? ", got '" + *std::get_if<std::string>(&v.v) + "'"
                                       : std::string(", got ") + kindName(v.kind());
    return false;
  }
};

}  // namespace dq
