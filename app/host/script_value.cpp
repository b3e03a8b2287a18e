/*
 * Renders script values as text: formatValue dispatches on the type held, and both plain floats
 * and vector components pass through formatFloat, so they look alike.
 */
#include "app/host/script_value.h"

#include <cmath>
#include <cstdio>

namespace dq::host {

namespace {

std::string formatFloat(double v) {
  if (v == 0.0) return "0";         // also -0, so a resting axis does not print as "-0"
  if (std::isnan(v)) return "nan";  // glibc would print "-nan" for some payloads
  char buf[32];
  // Six significant digits hide rounding noise: 0.1 + 0.2 prints as 0.3, and 1234567.0 as
  // 1.23457e+06. Such output fits well inside the 32 bytes.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

}  // namespace

std::string quoteText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  out += '"';
  return out;
}

std::string formatValue(const Value& value) {
  struct Formatter {
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return formatFloat(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return quoteText(v); }
    std::string operator()(const Vec& v) const {
      std::string out = "(";
      // The second bound keeps the index inside the four-element array whatever size says.
      for (int i = 0; i < v.size && i < 4; ++i) {
        if (i > 0) out += ", ";
        out += formatFloat(v.c[static_cast<size_t>(i)]);
      }
      out += ')';
      return out;
    }
  };
  return std::visit(Formatter{}, value);
}

}  // namespace dq::host
