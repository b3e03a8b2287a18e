#pragma once
// Splits one line of an automation script into tokens: words, quoted texts and parenthesised
// groups. Blanks separate tokens; `#` at the start of a token begins a comment.

#include <string>
#include <string_view>
#include <vector>

namespace dq::host {

enum class TokenKind {
  Word,   ///< a run of non-blanks; may hold quoted parts (`/"Main Camera"/Rig`), kept as written
  Text,   ///< a whole token in double quotes: `"Level 1"`
  Group,  ///< a whole token in parentheses, blanks allowed inside: `(1, 2, 3)`
};

/// One token of a line.
struct Token {
  TokenKind kind = TokenKind::Word;
  std::string text;  ///< Word: as written; Text: the content, escapes resolved; Group: the inside
  std::string raw;   ///< exactly as written, quotes and parentheses included
};

/// Tokens of one line, or the reason it has none.
struct TokenizeResult {
  std::vector<Token> tokens;  ///< empty for a blank or comment line, and on error
  std::string error;          ///< empty when the line is well formed
  bool ok() const { return error.empty(); }
};

/// Splits `line` (no newline in it). Errors: unterminated quotes or parentheses, a backslash that
/// is not `\"` or `\\`, nested parentheses, and a `)` not followed by a blank.
TokenizeResult tokenizeLine(std::string_view line);

/// True for the blanks that separate tokens: space, tab, carriage return, vertical tab, form feed.
bool isBlank(char ch);

/// `text` shortened to about 40 characters for an error message, with "..." when cut.
std::string snippet(std::string_view text);

}  // namespace dq::host
