#pragma once
// Values of the automation scripts: what a script writes after an operator or as an argument, and
// what the host prints for a query.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace dq::host {

/// A vector or colour literal, `(x, y, z)` or `(r, g, b, a)`: 2 to 4 components.
struct Vec {
  std::array<double, 4> c{};  ///< components; those at and past `size` are 0
  int size = 0;               ///< 2, 3 or 4 in a parsed script
  bool operator==(const Vec&) const = default;
};

/// One value: an int, a float, `true`/`false`, a text or a vector. A script writes `2` as an int
/// even where a float is meant; the executor converts.
using Value = std::variant<std::int32_t, double, bool, std::string, Vec>;

/// Text of a value as `print` and FAIL lines show it: ints in decimal, floats with 6 significant
/// digits (`%.6g`), `true`/`false`, text in double quotes with `\"` and `\\` escaped, vectors as
/// `(x, y, z)` with `%.6g` components. Negative zero prints as `0`.
std::string formatValue(const Value& value);

/// Text in double quotes with `"` and `\` escaped, the way a script writes it: `say "hi"` gives
/// `"say \"hi\""`.
std::string quoteText(std::string_view text);

}  // namespace dq::host
