/*
 * Feeds single script lines to tokenizeLine and checks the tokens or the error that come back. The
 * lines cover how blanks, quotes, parentheses, escapes and # divide a line, and what a token keeps
 * as text and as raw. Malformed lines must give an error and no tokens.
 */
#include "app/host/script_tokenizer.h"

#include <gtest/gtest.h>

namespace dq::host {
namespace {

// Packs the token kinds into one letter each, so a whole line compares as one string; whatever is
// neither Word nor Text becomes G.
std::string kinds(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    out += t.kind == TokenKind::Word ? 'W' : t.kind == TokenKind::Text ? 'T' : 'G';
  }
  return out;
}

TEST(ScriptTokenizer, SplitsWordsTextsAndGroups) {
  // Mixes double blanks, a tab and a trailing \r, which must all vanish: the last token ends in b.
  const TokenizeResult r = tokenizeLine("call  X.Y\t\"a b\" ( 1, 2 ) /\"A B\"/C \"\" \"a\"b\r");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(kinds(r.tokens), "WWTGWTW");
  ASSERT_EQ(r.tokens.size(), 7u);
  EXPECT_EQ(r.tokens[1].text, "X.Y");
  EXPECT_EQ(r.tokens[2].text, "a b");
  EXPECT_EQ(r.tokens[2].raw, "\"a b\"");
  EXPECT_EQ(r.tokens[3].text, " 1, 2 ");
  EXPECT_EQ(r.tokens[3].raw, "( 1, 2 )");
  // A quoted part inside a word keeps its blanks and stays as written for the REF parser.
  EXPECT_EQ(r.tokens[4].text, "/\"A B\"/C");
  EXPECT_EQ(r.tokens[5].text, "");
  EXPECT_EQ(r.tokens[6].text, "\"a\"b");
}

TEST(ScriptTokenizer, CommentsStartOnlyAtATokenStart) {
  struct Case {
    const char* line;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"# a whole comment line", {}},
      {"   ", {}},
      {"", {}},
      {"frames 3 # wait for the fade", {"frames", "3"}},
      {"frames 3\t#tab before", {"frames", "3"}},
      {"print Enemy#2.HP", {"print", "Enemy#2.HP"}},
      {"print log.count \"a # b\"", {"print", "log.count", "a # b"}},
      {"x (1, 2) # (3, 4", {"x", "(1, 2)"}},
      {"x /\"A # B\"#1", {"x", "/\"A # B\"#1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const TokenizeResult r = tokenizeLine(c.line);
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<std::string> texts;
    // A group's text lacks its parentheses, so raw is compared to see the token as written, (1,
    // 2).
    for (const Token& t : r.tokens) texts.push_back(t.kind == TokenKind::Group ? t.raw : t.text);
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(ScriptTokenizer, ResolvesTheTwoEscapes) {
  const TokenizeResult r = tokenizeLine(R"("say \"hi\" \\ bye" /"a\"b")");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.tokens.size(), 2u);
  EXPECT_EQ(r.tokens[0].text, R"(say "hi" \ bye)");
  EXPECT_EQ(r.tokens[1].text, R"(/"a\"b")");  // words keep escapes for the REF parser
}

TEST(ScriptTokenizer, RejectsMalformedLines) {
  struct Case {
    const char* line;
    const char* error;
  };
  // A line that ends in a backslash inside quotes counts as unterminated, not as a bad escape.
  const Case cases[] = {
      {"load \"Main Menu", "unterminated quoted text \"Main Menu"},
      {"click /\"Main Camera", "unterminated quoted text"},
      {"print \"a\\n\"", "bad escape '\\n'"},
      {"print \"ends in \\", "unterminated quoted text"},
      {"expect x ~= (1, 2", "unterminated parenthesis (1, 2"},
      {"expect x ~= ((1, 2), 3)", "nested parentheses"},
      {"expect x ~= (1, 2)x", "a blank must follow ')'"},
      {"expect x ~= (1, 2)#c", "a blank must follow ')'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const TokenizeResult r = tokenizeLine(c.line);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.tokens.empty());
    // A substring is enough, so a case may give just part of the message.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST(ScriptTokenizer, ShortensLongTextInMessages) {
  // The quote is never closed, so the line fails, and its 500 x's must not all land in the
  // message.
  const std::string line = "load \"" + std::string(500, 'x');
  const TokenizeResult r = tokenizeLine(line);
  EXPECT_LT(r.error.size(), 100u);
  EXPECT_NE(r.error.find("..."), std::string::npos);
}

}  // namespace
}  // namespace dq::host
