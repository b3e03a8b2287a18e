/*
 * Turns one script line into tokens in a single left-to-right scan. tokenizeLine picks the kind
 * from a token's first character, hands quoted parts to readQuoted, and gives up at the first
 * error, so a result holds tokens or a message but not both.
 */
#include "app/host/script_tokenizer.h"

namespace dq::host {

namespace {

struct QuotedPart {
  // Stays 0 on error, so a caller must test error before moving its index here.
  size_t end = 0;  // index just past the closing quote
  std::string content;
  std::string error;
};

// Reads a quoted part whose opening quote is at `open`.
QuotedPart readQuoted(std::string_view line, size_t open) {
  QuotedPart part;
  size_t i = open + 1;
  while (i < line.size()) {
    const char ch = line[i];
    if (ch == '"') {
      part.end = i + 1;
      return part;
    }
    if (ch == '\\') {
      // A backslash as the last character has nothing to escape and is reported as unterminated
      // text.
      if (i + 1 >= line.size()) break;
      const char next = line[i + 1];
      if (next != '"' && next != '\\') {
        part.error = "bad escape '\\" + std::string(1, next) +
                     "' in quoted text (only \\\" and \\\\ are escapes)";
        return part;
      }
      part.content += next;
      i += 2;
      continue;
    }
    part.content += ch;
    ++i;
  }
  part.error = "unterminated quoted text " + snippet(line.substr(open));
  return part;
}

}  // namespace

bool isBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
}

std::string snippet(std::string_view text) {
  constexpr size_t kMax = 40;
  if (text.size() <= kMax) return std::string(text);
  return std::string(text.substr(0, kMax)) + "...";
}

TokenizeResult tokenizeLine(std::string_view line) {
  TokenizeResult result;
  auto fail = [&result](std::string message) {
    // Drops the tokens already collected from the line, so a failed line yields none.
    result.tokens.clear();
    result.error = std::move(message);
    return result;
  };

  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && isBlank(line[i])) ++i;
    // The hash is tested only where a token would start: in 'a#b' it is part of the word.
    if (i >= n || line[i] == '#') break;

    const size_t start = i;
    Token token;
    if (line[i] == '(') {
      size_t j = i + 1;
      while (j < n && line[j] != ')' && line[j] != '(') ++j;
      if (j >= n) return fail("unterminated parenthesis " + snippet(line.substr(start)));
      if (line[j] == '(') return fail("nested parentheses in " + snippet(line.substr(start)));
      // '(1, 2)x' is refused here, while a closing parenthesis at the end of the line is fine.
      if (j + 1 < n && !isBlank(line[j + 1])) {
        return fail("a blank must follow ')' in " + snippet(line.substr(start)));
      }
      token.kind = TokenKind::Group;
      token.text = std::string(line.substr(i + 1, j - i - 1));
      i = j + 1;
    } else {
      // A word runs to the next blank; quoted parts inside it may hold blanks.
      std::string firstQuoted;
      size_t firstQuotedEnd = 0;
      while (i < n && !isBlank(line[i])) {
        if (line[i] != '"') {
          ++i;
          continue;
        }
        QuotedPart part = readQuoted(line, i);
        if (!part.error.empty()) return fail(std::move(part.error));
        // Just a quoted part that opens the token can make it a Text.
        if (i == start) {
          firstQuoted = std::move(part.content);
          firstQuotedEnd = part.end;
        }
        i = part.end;
      }
      // Text needs the opening quoted part to be the whole token. For '"a"b' at the line start the
      // part ends at 3 but the token at 4, so it becomes a Word with its quotes kept.
      if (line[start] == '"' && i == firstQuotedEnd) {
        token.kind = TokenKind::Text;
        token.text = std::move(firstQuoted);
      } else {
        token.kind = TokenKind::Word;
        token.text = std::string(line.substr(start, i - start));
      }
    }
    token.raw = std::string(line.substr(start, i - start));
    result.tokens.push_back(std::move(token));
  }
  return result;
}

}  // namespace dq::host
