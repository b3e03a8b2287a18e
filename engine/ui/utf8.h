#pragma once
// UTF-8 text to code points, for the interface's text.

#include <string>
#include <string_view>

namespace dq {

/// Drawn in place of bytes that are not valid UTF-8.
inline constexpr char32_t kReplacementChar = U'\uFFFD';

/// Decodes `text`. Each ill-formed sequence (a stray continuation byte, a truncated or overlong
/// sequence, a surrogate, a value beyond U+10FFFF) becomes one U+FFFD; decoding goes on after it.
std::u32string decodeUtf8(std::string_view text);

}  // namespace dq
