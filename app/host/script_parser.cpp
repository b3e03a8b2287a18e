/*
 * Turns automation script text into typed commands, collecting one error for each rejected line
 * instead of stopping at the first. parseScript cuts the text into lines, has each one tokenized
 * and passes its tokens to parseLine, which finds the command word in kCommands and runs that
 * entry's parse function. These functions pull tokens in order from a LineParser, the only state
 * they share, and return the payload. A bad line leaves through fail() as a LineError, so the
 * helpers return only good values. The format functions at the end turn parsed pieces back into
 * text for messages and echoes.
 */
#include "app/host/script_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "app/host/script_tokenizer.h"
#include "engine/render/quality_governor.h"

namespace dq::host {

namespace {

// Thrown for a bad line; caught in parseScript and parseRef, never seen outside this file.
struct LineError {
  // Holds no line number, since the helpers that throw don't know it; parseScript adds it when it
  // catches the error.
  std::string message;
};

// Being noreturn lets functions that return a value, such as parseValue and nameArg, end in a
// fail() call without a return after it.
[[noreturn]] void fail(std::string message) {
  throw LineError{std::move(message)};
}

std::string quoted(std::string_view text) {
  return "'" + snippet(text) + "'";
}

// Tests plain ASCII ranges, so the result depends on no locale and a negative char is just false,
// where std::isdigit would be undefined for it.
bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}
bool isIdentStart(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
}
bool isIdentChar(char ch) {
  return isIdentStart(ch) || isDigit(ch);
}

// A path segment made only of these needs no quotes; separators, quotes, backslashes, blanks and
// control characters do.
bool isBareSegmentChar(char ch) {
  // Where char is signed, the bytes of a UTF-8 name are negative and would pass the `< 0x20` test
  // as control characters. The cast makes them 0x80 and up, so non-ASCII names need no quotes.
  const auto u = static_cast<unsigned char>(ch);
  if (u < 0x20 || u == 0x7f || isBlank(ch)) return false;
  return ch != '/' && ch != '.' && ch != ':' && ch != '#' && ch != '"' && ch != '\\';
}

bool isIntSyntax(std::string_view s) {
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  // Catches both "" and "-": all_of over an empty range is true, so without this line they would
  // count as integers.
  if (i == s.size()) return false;
  return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(), isDigit);
}

// -?(digits[.digits] | .digits)([eE][+-]?digits)?
bool isNumberSyntax(std::string_view s) {
  const size_t n = s.size();
  size_t i = (n > 0 && s[0] == '-') ? 1 : 0;
  // Counts digits on both sides of the point together, so one on either side is enough: "5." and
  // ".5" pass, while "." and "-" end with 0 and fail.
  size_t digits = 0;
  for (; i < n && isDigit(s[i]); ++i) ++digits;
  if (i < n && s[i] == '.') {
    for (++i; i < n && isDigit(s[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent = 0;
    for (; i < n && isDigit(s[i]); ++i) ++exponent;
    // An exponent mark must be followed by a digit: "1e5" and "1e-5" pass, "1e" and "1e+" don't.
    if (exponent == 0) return false;
  }
  // Characters left over make the word no number, as in "1.2.3", where the scan stops at the
  // second point.
  return i == n;
}

std::optional<std::int32_t> toInt32(std::string_view s) {
  std::int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Needs the whole text to be consumed and the value to fit: "2147483647" gives a value,
  // "2147483648" gives nullopt. Callers check the syntax first, so for them nullopt means out of
  // range.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<double> toDouble(std::string_view s) {
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A number too large for a double, such as "1e999", comes back as an error code from from_chars;
  // the isfinite test keeps infinity and NaN out whatever the input was.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  // Text made only of blanks comes back empty, which parseVec relies on to spot a missing
  // component.
  return s;
}

// ---- REF ----------------------------------------------------------------------------------------

Ref parseRefOrFail(std::string_view s) {
  // Reads a root first, then steps until the text ends. For `/A/"B C":Type.x` the path loop
  // collects "A" and "B C" and stops at ':', then the step loop adds Component "Type" and Member
  // "x". Either `path` or `root` gets filled, depending on the first character.
  Ref ref;
  const size_t n = s.size();
  size_t i = 0;
  if (n == 0) fail("empty REF");
  if (s[0] == '/') {
    // Each round starts on a '/' and ends just behind the segment, so the loop ends at the first
    // character that isn't a '/', or at the end of the text.
    while (i < n && s[i] == '/') {
      ++i;
      std::string segment;
      if (i < n && s[i] == '"') {
        ++i;
        bool closed = false;
        // Inside quotes the separators lose their meaning, so `/"A.b/c"` is one segment named
        // A.b/c.
        while (i < n && !closed) {
          const char ch = s[i];
          if (ch == '"') {
            closed = true;
          } else if (ch == '\\') {
            // The bounds test comes first, so a backslash as the last character fails here instead
            // of being read past.
            if (i + 1 >= n || (s[i + 1] != '"' && s[i + 1] != '\\')) {
              fail("bad escape in REF " + quoted(s) + " (only \\\" and \\\\ are escapes)");
            }
            // Moves onto the escaped character and adds it without its backslash; the increment at
            // the end of the loop then steps over it. This keeps an escaped quote from closing the
            // name.
            segment += s[++i];
          } else {
            segment += ch;
          }
          ++i;
        }
        if (!closed) fail("unterminated quoted name in REF " + quoted(s));
        if (segment.empty()) fail("empty quoted name in REF " + quoted(s));
        // Behind the closing quote only a separator or the end may follow. `/"A"b` fails here
        // instead of being read as one name or two.
        if (i < n && s[i] != '/' && s[i] != '.' && s[i] != ':' && s[i] != '#') {
          fail("a quoted name must be a whole path segment in REF " + quoted(s));
        }
      } else {
        const size_t start = i;
        while (i < n && isBareSegmentChar(s[i])) ++i;
        // Nothing was read, for one of two reasons: the segment is missing, as in "/", "//A" or
        // "/.x", or it starts with a character that needs quotes. The messages differ so that the
        // second can tell how to write the name.
        if (i == start) {
          if (i >= n || s[i] == '/' || s[i] == '.' || s[i] == ':' || s[i] == '#') {
            fail("empty path segment in REF " + quoted(s));
          }
          fail("unexpected '" + std::string(1, s[i]) + "' in REF " + quoted(s) +
               " (write a name that holds it in quotes: /\"A b.c\")");
        }
        segment = std::string(s.substr(start, i - start));
      }
      ref.path.push_back(std::move(segment));
    }
  } else if (isIdentStart(s[0])) {
    while (i < n && isIdentChar(s[i])) ++i;
    // The scan stops at the first character that can't be in an identifier, and the step loop
    // decides whether that character is a valid separator.
    ref.root = std::string(s.substr(0, i));
  } else {
    fail("bad REF " + quoted(s) + " (a REF starts with /path or a name such as Manager)");
  }

  // Each round takes one separator and what belongs to it. `Type#2.speed` gives Index 2, then
  // Member "speed", in the order written.
  while (i < n) {
    const char sep = s[i++];
    RefStep step;
    if (sep == '.' || sep == ':') {
      const size_t start = i;
      // A name can't start with a digit: for ".2x" the position doesn't move, so the test below
      // reports a missing member name.
      if (i < n && isIdentStart(s[i])) {
        while (i < n && isIdentChar(s[i])) ++i;
      }
      if (i == start) {
        fail(std::string(sep == '.' ? "expected a member name after '.'"
                                    : "expected a component type after ':'") +
             " in REF " + quoted(s));
      }
      step.kind = sep == '.' ? RefStep::Kind::Member : RefStep::Kind::Component;
      step.name = std::string(s.substr(start, i - start));
    } else if (sep == '#') {
      const size_t start = i;
      while (i < n && isDigit(s[i])) ++i;
      if (i == start) fail("expected an index after '#' in REF " + quoted(s));
      // Only digits reach toInt32, so the index can't be negative, and nullopt here means too
      // large, as for "#3000000000".
      const std::optional<std::int32_t> index = toInt32(s.substr(start, i - start));
      if (!index) fail("index out of range in REF " + quoted(s));
      step.kind = RefStep::Kind::Index;
      step.index = *index;
    } else if (sep == '/') {
      // The path loop has already taken every '/' of a leading path, so one found here follows an
      // identifier root or a step, as in "Manager/A" or "/A.x/B".
      fail("'/' after a step in REF " + quoted(s) +
           " (the path comes first, then .member, :Type and #index)");
    } else {
      fail("unexpected '" + std::string(1, sep) + "' in REF " + quoted(s));
    }
    ref.steps.push_back(std::move(step));
  }
  return ref;
}

// Splits off a final `.name`: call and set name a method or member of an object.
std::string popMember(Ref& ref, std::string_view needs, const Token& token) {
  // Only the last step counts, and it must be a `.name`. `Manager.pool.reset` gives "reset" and
  // leaves `Manager.pool`; `Manager#0` and a bare `Manager` fail.
  if (ref.steps.empty() || ref.steps.back().kind != RefStep::Kind::Member) {
    fail(std::string(needs) + ", got " + quoted(token.raw));
  }
  // The name has to be moved out before pop_back destroys the step that holds it. `ref` then names
  // the owner of the member.
  std::string member = std::move(ref.steps.back().name);
  ref.steps.pop_back();
  return member;
}

// ---- values -------------------------------------------------------------------------------------

Vec parseVec(const Token& token) {
  const std::string_view inside = token.text;
  const std::string sizeError = "a vector has 2 to 4 components, got " + quoted(token.raw);
  // Tested ahead of the loop so that an empty group gets the message about size; the loop would
  // call it an empty component.
  if (trimBlanks(inside).empty()) fail(sizeError);
  Vec vec;
  size_t pos = 0;
  int count = 0;
  // Takes one component a round, up to the next comma or the end. With "1, 2" the first round
  // reads "1" and sets pos to 2, the second reads " 2", trims it and leaves, with count 2.
  while (true) {
    const size_t comma = inside.find(',', pos);
    const std::string_view part =
        trimBlanks(inside.substr(pos, comma == std::string_view::npos ? comma : comma - pos));
    // Stops before a fifth component is stored, which keeps the index below within 0 to 3. It
    // comes before the syntax checks, so a fifth component gets the message about size even when
    // it is malformed.
    if (count == 4) fail(sizeError);
    if (part.empty()) fail("empty component in vector " + quoted(token.raw));
    if (!isNumberSyntax(part)) {
      fail("bad number " + quoted(part) + " in vector " + quoted(token.raw) +
           " (components are numbers separated by commas)");
    }
    const std::optional<double> v = toDouble(part);
    if (!v) fail("number out of range in vector " + quoted(token.raw));
    vec.c[static_cast<size_t>(count++)] = *v;
    // The end is tested after the component is stored, so a trailing comma starts another round
    // with an empty part: "(1, 2,)" fails as an empty component.
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  if (count < 2) fail(sizeError);
  vec.size = count;
  return vec;
}

Value parseValue(const Token& token) {
  // Quoted text stays text whatever it holds: "true" or "5" in quotes is a string, not a bool or a
  // number. Naming the alternative keeps the choice from resting on conversions.
  if (token.kind == TokenKind::Text) return Value(std::in_place_type<std::string>, token.text);
  if (token.kind == TokenKind::Group) return Value(parseVec(token));
  const std::string& w = token.text;
  if (w == "true" || w == "false") return Value(w == "true");
  // Integers are tried first because each one also has number syntax. So 3 becomes an int32 and
  // 3.0 a double, and 3000000000 is an error instead of silently turning into a double, while 3e9
  // is accepted as one.
  if (isIntSyntax(w)) {
    const std::optional<std::int32_t> v = toInt32(w);
    if (!v) fail("integer out of range " + quoted(w) + " (32 bits; write it as a float: 1e10)");
    return Value(std::in_place_type<std::int32_t>, *v);
  }
  if (isNumberSyntax(w)) {
    const std::optional<double> v = toDouble(w);
    if (!v) fail("number out of range " + quoted(w));
    return Value(std::in_place_type<double>, *v);
  }
  // parseArg takes an '@' word before it calls this function, so the message is reached only where
  // an object isn't allowed, as behind the operator of expect.
  if (!w.empty() && w[0] == '@') {
    fail("an object " + quoted(w) + " is only allowed as a call argument or a set value");
  }
  fail("bad VALUE " + quoted(token.raw) + " (a number, true, false, \"text\" or (x, y, z))");
}

Arg parseArg(const Token& token) {
  // Only an unquoted word can be an object, so a quoted "@A" is passed as text. A lone '@' leaves
  // nothing behind it and fails as an empty REF.
  if (token.kind == TokenKind::Word && !token.text.empty() && token.text[0] == '@') {
    return Arg(parseRefOrFail(std::string_view(token.text).substr(1)));
  }
  return Arg(parseValue(token));
}

// ---- tables -------------------------------------------------------------------------------------

struct QueryInfo {
  // Matched whole against the query word. The part before its first '.' also serves query() to
  // recognise a misspelt one.
  std::string_view word;
  QueryKind kind;
  std::string_view argument;  // empty when the query takes none
};

// Searched from the top by query(), which also lists the matching words in this order when it
// reports an unknown query.
constexpr std::array<QueryInfo, 12> kQueries{{
    {"prefs.int", QueryKind::PrefsInt, "KEY"},
    {"prefs.float", QueryKind::PrefsFloat, "KEY"},
    {"prefs.string", QueryKind::PrefsString, "KEY"},
    {"prefs.has", QueryKind::PrefsHas, "KEY"},
    {"scene", QueryKind::Scene, ""},
    {"time.scale", QueryKind::TimeScale, ""},
    {"time.game", QueryKind::TimeGame, ""},
    {"frame", QueryKind::Frame, ""},
    {"log.count", QueryKind::LogCount, "\"TEXT\""},
    {"log.last", QueryKind::LogLast, ""},
    {"analytics.count", QueryKind::AnalyticsCount, "\"NAME\""},
    {"analytics.last", QueryKind::AnalyticsLast, ""},
}};

// Read in both directions: conditionArguments finds the Op for a word, and opText finds the word
// for an Op.
constexpr std::array<std::pair<std::string_view, Op>, 7> kOps{{
    {"==", Op::Eq},
    {"!=", Op::Ne},
    {"<", Op::Lt},
    {"<=", Op::Le},
    {">", Op::Gt},
    {">=", Op::Ge},
    {"~=", Op::Near},
}};

bool isOpWord(const Token& token) {
  // Quoted text is never an operator, so a key that looks like one can be given in quotes, as in
  // `log.count "==" > 0`.
  return token.kind == TokenKind::Word &&
         std::any_of(kOps.begin(), kOps.end(),
                     [&](const auto& op) { return op.first == token.text; });
}

}  // namespace

// ---- one line -----------------------------------------------------------------------------------

// The words of one line after its command word, read by that command's parse function. Its errors
// name the command and its usage from the command's entry in the table.
class LineParser {
 public:
  // Keeps references only: the tokens and the spec must outlive the parser. parseLine holds both
  // for the whole parse.
  LineParser(const std::vector<Token>& tokens, const CommandSpec& spec) : tokens_(tokens), spec_(spec) {}

  // Lets one parse function serve two commands: secondsArgument and conditionArguments look at the
  // kind to tell theirs apart.
  const CommandSpec& spec() const { return spec_; }

  bool atEnd() const { return pos_ >= tokens_.size(); }

  // The only method that moves the position. The reference points into the token list, so it stays
  // valid over later calls and can still be quoted in an error.
  const Token& next() {
    if (atEnd()) fail(std::string(spec_.name) + " needs " + std::string(spec_.usage));
    return tokens_[pos_++];
  }

  // Called once a command has read all it takes; without it, surplus words would be dropped
  // silently. callArguments goes without, since it reads to the end of the line.
  void finish() const {
    if (atEnd()) return;
    const Token& extra = tokens_[pos_];
    if (spec_.usage.empty()) {
      fail(std::string(spec_.name) + " takes no arguments, got " + quoted(extra.raw));
    }
    fail("too many arguments at " + quoted(extra.raw) + " (usage: " + std::string(spec_.name) +
         " " + std::string(spec_.usage) + ")");
  }

  // A number where the usage names one (SECONDS, X, VALUE of axis ...).
  double number(const Token& token) const {
    // The kind is checked as well as the syntax, so a quoted "5" is refused where a number is
    // needed.
    if (token.kind != TokenKind::Word || !isNumberSyntax(token.text)) {
      fail(std::string(spec_.name) + " needs a number, got " + quoted(token.raw) +
           " (usage: " + std::string(spec_.name) + " " + std::string(spec_.usage) + ")");
    }
    const std::optional<double> v = toDouble(token.text);
    if (!v) fail("number out of range " + quoted(token.raw));
    return *v;
  }

  // A number that is handed on as a float (an axis, a stored float): beyond the float range it
  // would arrive as infinity, which no player's stick can hold.
  double floatNumber(const Token& token) const {
    // The value stays a double and only its range is checked: 1e39 passes number() and is refused
    // here.
    const double v = number(token);
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
      fail("number out of float range " + quoted(token.raw) + " (at most 3.4e38)");
    return v;
  }

  // SCENE, KEY, NAME, FILE, TEXT: a plain word or a quoted text.
  static std::string nameArg(const Token& token) {
    // Quoted text may hold anything, quotes included, while an unquoted word with a quote inside
    // it is refused because the name was only partly quoted.
    if (token.kind == TokenKind::Text) return token.text;
    if (token.kind == TokenKind::Word && token.text.find('"') == std::string::npos) {
      return token.text;
    }
    fail("expected a name or \"text\", got " + quoted(token.raw) +
         " (quote the whole name when it holds blanks)");
  }

  Ref refArg(const Token& token) const {
    // A REF quoted as a whole arrives as text and is refused; the quotes belong around single path
    // segments.
    if (token.kind != TokenKind::Word) {
      fail(std::string(spec_.name) + " needs a REF, got " + quoted(token.raw) +
           " (quote only path segments: /\"Main Camera\")");
    }
    return parseRefOrFail(token.text);
  }

  // A plain 32-bit integer word, or nullopt.
  static std::optional<std::int32_t> intWord(const Token& token) {
    // Gives nullopt for bad syntax and for overflow alike, so each caller can word one message for
    // both.
    if (token.kind != TokenKind::Word || !isIntSyntax(token.text)) return std::nullopt;
    return toInt32(token.text);
  }

  // Tries the fixed query words first, then a near miss of one, and only then a REF. It may take
  // one or two tokens, and the caller goes on from there.
  Query query() {
    const Token& token = next();
    if (token.kind != TokenKind::Word) {
      fail("expected a QUERY, got " + quoted(token.raw) +
           " (log.count \"TEXT\" takes the text after the query word)");
    }
    Query query;
    // Built from the tokens with one blank between them, so `prefs.int   coins` is echoed as
    // "prefs.int coins".
    query.text = token.raw;
    for (const QueryInfo& info : kQueries) {
      if (info.word != token.text) continue;
      query.kind = info.kind;
      if (!info.argument.empty()) {
        // Without the operator test, `log.count == 3` would take "==" as its text and then report
        // 3 as a bad operator, hiding the real mistake.
        if (atEnd() || isOpWord(tokens_[pos_])) {
          fail(std::string(info.word) + " needs " + std::string(info.argument));
        }
        const Token& key = next();
        query.key = nameArg(key);
        query.text += " " + key.raw;
      }
      return query;
    }

    // Words that start a query never start a REF there, so a misspelt query is reported as such.
    const std::string_view word = token.text;
    // Cuts the word at its first separator: "time.scal" gives "time", which matches two entries,
    // so the error lists "time.scale, time.game". "frame#0" gives "frame" and is reported in the
    // same way.
    const std::string_view root = word.substr(0, word.find_first_of(".:#"));
    std::string known;
    for (const QueryInfo& info : kQueries) {
      // For a word without a '.', find gives npos and substr keeps all of it, so "scene" and
      // "frame" are compared whole.
      if (info.word.substr(0, info.word.find('.')) != root) continue;
      if (!known.empty()) known += ", ";
      known += info.word;
    }
    if (!known.empty()) fail("unknown query " + quoted(word) + " (" + known + ")");
    if (!word.empty() && word[0] == '@') {
      fail("a query names a REF without '@', got " + quoted(word));
    }
    // Reached when no query word has this root, so names such as "Manager" and words starting with
    // '/' end up here.
    query.kind = QueryKind::Ref;
    query.ref = parseRefOrFail(word);
    return query;
  }

 private:
  const std::vector<Token>& tokens_;
  const CommandSpec& spec_;
  size_t pos_ = 1;  // tokens_[0] is the command word
};

namespace {

// ---- the commands' arguments --------------------------------------------------------------------

// The value a fixed word stands for ("down" for PointerPhase::Down); any other word fails with
// `needs`, then the word.
template <class E>
E wordFor(const Token& token, std::initializer_list<std::pair<std::string_view, E>> words, std::string_view needs) {
  // Callers write the type, as in wordFor<PrefType>, because it can't be deduced from a nested
  // braced list.
  for (const auto& [word, value] : words)
    if (token.raw == word) return value;
  fail(std::string(needs) + ", got " + quoted(token.raw));
}

Payload noArguments(LineParser& p) {
  // Refuses any word behind the command, so `quit now` is an error and the script doesn't quit on
  // it.
  p.finish();
  return std::monostate{};
}

// load SCENE, press NAME, release NAME, screenshot FILE
Payload oneName(LineParser& p) {
  std::string name = LineParser::nameArg(p.next());
  p.finish();
  return name;
}

Payload prefsSetArguments(LineParser& p) {
  // The type word is read first because it decides how VALUE is read and which alternative `value`
  // then holds.
  PrefsSet prefs;
  prefs.type = wordFor<PrefType>(p.next(), {{"int", PrefType::Int}, {"float", PrefType::Float}, {"string", PrefType::String}},
                                 "prefs-set type must be int, float or string");
  prefs.key = LineParser::nameArg(p.next());
  const Token& value = p.next();
  switch (prefs.type) {
    case PrefType::Int: {
      const std::optional<std::int32_t> v = LineParser::intWord(value);
      if (!v) fail("prefs-set int needs a 32-bit integer VALUE, got " + quoted(value.raw));
      prefs.value = *v;
      break;
    }
    case PrefType::Float:
      // An integer is accepted and stored as a double, so `prefs-set float KEY 3` holds 3.0.
      prefs.value = p.floatNumber(value);
      break;
    case PrefType::String:
      // Takes the word as it stands, without reading it as a value: `prefs-set string KEY 5`
      // stores the text "5".
      prefs.value = LineParser::nameArg(value);
      break;
  }
  p.finish();
  return prefs;
}

// dt SECONDS (> 0), seconds S (>= 0)
Payload secondsArgument(LineParser& p) {
  const Token& token = p.next();
  const double seconds = p.number(token);
  // A zero is accepted for `seconds` but not for `dt`; a negative number is refused for both.
  const bool zeroAllowed = p.spec().kind == CommandKind::Seconds;
  if (seconds < 0 || (seconds == 0 && !zeroAllowed)) {
    fail(std::string(p.spec().name) + " needs a " + (zeroAllowed ? "non-negative" : "positive") +
         " number of seconds, got " + quoted(token.raw));
  }
  p.finish();
  return seconds;
}

Payload framesArgument(LineParser& p) {
  const Token& token = p.next();
  std::optional<std::int32_t> count;
  if (token.kind == TokenKind::Word && isIntSyntax(token.text)) count = toInt32(token.text);
  // One message covers a fraction, an overflow and a negative count: `frames 1.5` and `frames -1`
  // fail, `frames 0` is accepted.
  if (!count || *count < 0) {
    fail("frames needs a whole number N >= 0, got " + quoted(token.raw));
  }
  p.finish();
  return static_cast<int>(*count);
}

// expect and until: QUERY OP VALUE, then a TOLERANCE (expect) or MAX_SECONDS (until).
Payload conditionArguments(LineParser& p) {
  Condition condition;
  condition.query = p.query();
  const Token& opToken = p.next();
  const auto op = std::find_if(kOps.begin(), kOps.end(), [&](const auto& entry) {
    // The kind is tested too, so an operator in quotes isn't taken for one.
    return opToken.kind == TokenKind::Word && entry.first == opToken.text;
  });
  if (op == kOps.end()) {
    fail("bad operator " + quoted(opToken.raw) +
         (opToken.raw == "=" ? " (use ==)" : " (one of == != < <= > >= ~=)"));
  }
  condition.op = op->second;
  const Token& valueToken = p.next();
  condition.value = parseValue(valueToken);

  const bool isNumber = std::holds_alternative<std::int32_t>(condition.value) ||
                        std::holds_alternative<double>(condition.value);
  // == and != take a value of any type, so only the other operators are checked against the type
  // of VALUE. ~= also takes vectors; the four ordering operators don't, as a vector has no order.
  if (condition.op == Op::Near && !isNumber && !std::holds_alternative<Vec>(condition.value)) {
    fail("~= compares numbers or vectors, got " + quoted(valueToken.raw));
  }
  const bool ordering = condition.op == Op::Lt || condition.op == Op::Le ||
                        condition.op == Op::Gt || condition.op == Op::Ge;
  if (ordering && !isNumber) {
    fail(std::string(op->first) + " compares numbers, got " + quoted(valueToken.raw));
  }

  // The last word is optional, and its meaning depends on the command: `expect frame ~= 10 2` sets
  // tolerance to 2, `until frame >= 10 2` sets maxSeconds to 2. The other field keeps its default,
  // so ~= in until always works with the default tolerance.
  if (!p.atEnd()) {
    const Token& extra = p.next();
    if (p.spec().kind == CommandKind::Expect) {
      if (condition.op != Op::Near) {
        fail("a TOLERANCE is only used with ~=, got " + quoted(extra.raw));
      }
      condition.tolerance = p.number(extra);
      if (condition.tolerance < 0)
        fail("TOLERANCE must not be negative, got " + quoted(extra.raw));
    } else {
      condition.maxSeconds = p.number(extra);
      // Zero is refused here but allowed as a TOLERANCE, where it asks for an exact match.
      if (condition.maxSeconds <= 0) {
        fail("MAX_SECONDS must be positive, got " + quoted(extra.raw));
      }
    }
  }
  p.finish();
  return condition;
}

Payload callArguments(LineParser& p) {
  const Token& token = p.next();
  Call call;
  call.ref = p.refArg(token);
  // Done before the arguments are read, so a REF without a method is reported ahead of a bad
  // argument.
  call.method = popMember(call.ref, "call needs REF.METHOD", token);
  while (!p.atEnd()) call.args.push_back(parseArg(p.next()));
  return call;
}

Payload setArguments(LineParser& p) {
  const Token& token = p.next();
  Set set;
  set.ref = p.refArg(token);
  set.member = popMember(set.ref, "set needs REF.name", token);
  // Goes through parseArg, so `set` accepts an `@REF` as well as a plain value.
  set.value = parseArg(p.next());
  p.finish();
  return set;
}

Payload refArgument(LineParser& p) {
  // The steps are kept as written; unlike call and set, no final `.name` is split off.
  Ref ref = p.refArg(p.next());
  p.finish();
  return ref;
}

Payload axisArguments(LineParser& p) {
  Axis axis;
  axis.name = LineParser::nameArg(p.next());
  // Limited to the float range, unlike the coordinates of pointer, which may be any finite double.
  axis.value = p.floatNumber(p.next());
  p.finish();
  return axis;
}

Payload pointerArguments(LineParser& p) {
  Pointer pointer;
  pointer.phase = wordFor<PointerPhase>(
      p.next(), {{"down", PointerPhase::Down}, {"move", PointerPhase::Move}, {"up", PointerPhase::Up}},
      "pointer needs down, move or up");
  // X and Y are read in separate statements because next() moves the position; the order of the
  // words must decide which is which.
  pointer.x = p.number(p.next());
  pointer.y = p.number(p.next());
  p.finish();
  return pointer;
}

Payload autopilotArguments(LineParser& p) {
  Autopilot autopilot;
  const Token& mode = p.next();
  if (mode.raw == "on" || mode.raw == "hunt" || mode.raw == "random") {
    autopilot.mode = mode.raw == "on"     ? AutopilotMode::On
                     : mode.raw == "hunt" ? AutopilotMode::Hunt
                                          : AutopilotMode::Random;
    // Without a SEED the default from Autopilot stays. Only the three modes handled here take one;
    // behind idle or off, finish() rejects it.
    if (!p.atEnd()) {
      const Token& seed = p.next();
      const std::optional<std::int32_t> v = LineParser::intWord(seed);
      if (!v || *v < 0) fail("autopilot " + mode.raw + " needs a SEED from 0 up, got " + quoted(seed.raw));
      // The cast keeps the value, as the check above leaves only 0 to 2147483647.
      autopilot.seed = std::uint32_t(*v);
    }
  } else if (mode.raw == "idle") {
    autopilot.mode = AutopilotMode::Idle;
  } else if (mode.raw == "off") {
    autopilot.mode = AutopilotMode::Off;
  } else {
    fail("autopilot needs on, hunt, random, idle or off, got " + quoted(mode.raw));
  }
  p.finish();
  return autopilot;
}

Payload printArgument(LineParser& p) {
  // query() takes a key along with its query word, so anything still left afterwards is surplus.
  Query query = p.query();
  p.finish();
  return query;
}

Payload focusArgument(LineParser& p) {
  const Token& token = p.next();
  if (token.kind != TokenKind::Word || (token.text != "lost" && token.text != "gained"))
    fail("focus needs lost or gained, got " + quoted(token.raw));
  p.finish();
  return token.text;
}

Payload clockArguments(LineParser& p) {
  const Token& word = p.next();
  if (word.kind != TokenKind::Word || (word.text != "advance" && word.text != "set-offset"))
    fail("clock needs advance or set-offset, got " + quoted(word.raw));
  ClockShift shift;
  // The two words differ only in this flag: `advance 24` and `set-offset 24` both carry 24 hours.
  // HOURS may be negative in either form.
  shift.set = word.text == "set-offset";
  const Token& token = p.next();
  shift.hours = p.number(token);
  // A century either way covers every unlock case; more is a typing error.
  if (std::fabs(shift.hours) > 876'000.0)
    fail("clock needs HOURS within -876000 to 876000, got " + quoted(token.raw));
  p.finish();
  return shift;
}

Payload qualityArgument(LineParser& p) {
  const Token& token = p.next();
  // parseQualityMode serves only as the test here; the payload carries the word itself, not the
  // mode it stands for.
  if (token.kind != TokenKind::Word || !parseQualityMode(token.text))
    fail("quality needs low, high or auto, got " + quoted(token.raw));
  p.finish();
  return token.text;
}

// ---- the commands -------------------------------------------------------------------------------

constexpr std::array<CommandSpec, kCommandCount> kCommands{{
    {"prefs-clear", CommandKind::PrefsClear, "", noArguments},
    {"prefs-set", CommandKind::PrefsSet, "int|float|string KEY VALUE", prefsSetArguments},
    {"load", CommandKind::Load, "SCENE", oneName},
    {"dt", CommandKind::Dt, "SECONDS", secondsArgument},
    {"frames", CommandKind::Frames, "N", framesArgument},
    {"seconds", CommandKind::Seconds, "S", secondsArgument},
    {"until", CommandKind::Until, "QUERY OP VALUE [MAX_SECONDS]", conditionArguments},
    {"call", CommandKind::Call, "REF.METHOD [ARG ...]", callArguments},
    {"set", CommandKind::Set, "REF.name VALUE", setArguments},
    {"click", CommandKind::Click, "REF", refArgument},
    {"press", CommandKind::Press, "NAME", oneName},
    {"release", CommandKind::Release, "NAME", oneName},
    {"axis", CommandKind::Axis, "NAME VALUE", axisArguments},
    {"pointer", CommandKind::Pointer, "down|move|up X Y", pointerArguments},
    {"autopilot", CommandKind::Autopilot, "on [SEED] | hunt [SEED] | random [SEED] | idle | off", autopilotArguments},
    {"expect", CommandKind::Expect, "QUERY OP VALUE [TOLERANCE]", conditionArguments},
    {"print", CommandKind::Print, "QUERY", printArgument},
    {"screenshot", CommandKind::Screenshot, "FILE", oneName},
    {"focus", CommandKind::Focus, "lost|gained", focusArgument},
    {"clock", CommandKind::Clock, "advance HOURS | set-offset HOURS", clockArguments},
    {"quality", CommandKind::Quality, "low|high|auto", qualityArgument},
    {"quit", CommandKind::Quit, "", noArguments},
}};

// commandName() indexes the table by kind, so an entry in the wrong place would give the wrong
// word. A missing entry is caught too: the array would be filled up with zeroed ones, whose kind
// is PrefsClear.
static_assert(inCommandKindOrder(kCommands), "kCommands lists the commands in CommandKind order, so a kind finds its entry by index");

// Edit distance, only for short words (the caller checks), to suggest a command for a typo.
size_t editDistance(std::string_view a, std::string_view b) {
  // One row of the usual table is enough. row[j] is the number of edits from the part of `a` read
  // so far to the first j characters of `b`; at the start, with nothing read, that is j
  // insertions.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, because the next column needs it as its diagonal, the
      // value from the row before.
      const size_t above = row[j];
      // The cheapest of dropping a character of `a`, adding one of `b`, or replacing one, which is
      // free when they match. "expct" against "expect" comes to 1, the missing 'e'.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string unknownCommand(std::string_view word) {
  std::string message = "unknown command " + quoted(word);
  // Bounds the work for a word that may be nearly as long as the line limit.
  if (word.size() <= 24) {
    // Starting at 3 with a strict comparison allows suggestions at most 2 edits away. When two
    // commands are equally close, the earlier one in the table wins.
    size_t best = 3;
    std::string_view suggestion;
    for (const CommandSpec& spec : kCommands) {
      const size_t d = editDistance(word, spec.name);
      if (d < best) {
        best = d;
        suggestion = spec.name;
      }
    }
    if (!suggestion.empty()) message += " (did you mean '" + std::string(suggestion) + "'?)";
  }
  return message;
}

Command parseLine(const std::vector<Token>& tokens, int line) {
  // Needs at least one token; parseScript skips lines that have none.
  const Token& first = tokens.front();
  if (first.kind != TokenKind::Word) fail("expected a command, got " + quoted(first.raw));
  const auto spec = std::find_if(kCommands.begin(), kCommands.end(),
                                 [&](const CommandSpec& c) { return c.name == first.text; });
  if (spec == kCommands.end()) fail(unknownCommand(first.text));

  Command command;
  command.line = line;
  command.kind = spec->kind;
  // Rebuilds the line from its tokens with single blanks, the command word included.
  for (const Token& token : tokens) {
    if (!command.text.empty()) command.text += ' ';
    command.text += token.raw;
  }
  LineParser arguments(tokens, *spec);
  // A throw from here drops the half-built command, so a rejected line adds nothing to the script.
  command.payload = spec->parse(arguments);
  return command;
}

}  // namespace

ParseResult parseScript(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Must come before the first line is cut, or the mark would become part of the first command
  // word. substr just gives less when the text is shorter than the mark.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  ParseResult result;
  int lineNumber = 0;
  size_t pos = 0;
  // Runs once per line, with the end tested at the bottom so that a last line without a newline is
  // read too. For "a\nb" the rounds cover 0 to 1 and 2 to 3. A final newline leads to one more,
  // empty round.
  while (true) {
    const size_t newline = text.find('\n', pos);
    const size_t end = newline == std::string_view::npos ? text.size() : newline;
    // Counted before any check, so blank, overlong and rejected lines all keep the numbers after
    // them right.
    ++lineNumber;
    // Tokens cost some 80 bytes each: a 16 MiB line of "x x x ..." would take a gigabyte.
    if (end - pos > kMaxScriptLine) {
      result.errors.push_back({lineNumber, "line longer than " + std::to_string(kMaxScriptLine) + " bytes"});
      if (newline == std::string_view::npos) break;
      // This branch skips the bottom of the loop, so it has to move past the newline itself.
      pos = newline + 1;
      continue;
    }
    TokenizeResult tokens = tokenizeLine(text.substr(pos, end - pos));
    if (!tokens.ok()) {
      result.errors.push_back({lineNumber, std::move(tokens.error)});
    } else if (!tokens.tokens.empty()) {
      try {
        result.script.push_back(parseLine(tokens.tokens, lineNumber));
      } catch (LineError& error) {
        // Only this line is lost; the loop goes on, so later lines are still checked.
        result.errors.push_back({lineNumber, std::move(error.message)});
      }
    }
    if (newline == std::string_view::npos) break;
    pos = newline + 1;
  }
  return result;
}

std::optional<Ref> parseRef(std::string_view text, std::string* error) {
  try {
    return parseRefOrFail(text);
  } catch (LineError& e) {
    // `error` is written only on failure and may be null, so callers that need no message can
    // leave it out.
    if (error) *error = std::move(e.message);
    return std::nullopt;
  }
}

std::string formatRef(const Ref& ref) {
  std::string out;
  for (const std::string& segment : ref.path) {
    out += '/';
    // Uses the same character test as the parser, so a segment written without quotes is also read
    // back without them.
    const bool bare =
        !segment.empty() && std::all_of(segment.begin(), segment.end(), isBareSegmentChar);
    out += bare ? segment : quoteText(segment);
  }
  // Empty for a path REF, just as the loop above writes nothing for a named one, so the two forms
  // need no branch.
  out += ref.root;
  for (const RefStep& step : ref.steps) {
    switch (step.kind) {
      case RefStep::Kind::Member:
        out += '.' + step.name;
        break;
      case RefStep::Kind::Component:
        out += ':' + step.name;
        break;
      case RefStep::Kind::Index:
        out += '#' + std::to_string(step.index);
        break;
    }
  }
  return out;
}

std::string_view opText(Op op) {
  for (const auto& [text, value] : kOps) {
    if (value == op) return text;
  }
  return "?";
}

std::string_view commandName(CommandKind kind) {
  // The index works because of the static_assert on the table's order. The bounds test covers a
  // kind cast from a number outside the enum.
  return size_t(kind) < kCommands.size() ? kCommands[size_t(kind)].name : "?";
}

std::span<const CommandSpec> commandTable() {
  // The span points at a constant with static lifetime, so callers may keep it.
  return kCommands;
}

std::string formatPrintLine(const Query& query, const Value& value) {
  return query.text + " = " + formatValue(value);
}

std::string formatFailLine(int line, const Condition& condition, const Value& got) {
  // Uses the query text as written and the operator's own spelling, so the line can be matched
  // with the script. TOLERANCE and MAX_SECONDS aren't shown.
  return "FAIL line " + std::to_string(line) + ": " + condition.query.text + " = " +
         formatValue(got) + ", expected " + std::string(opText(condition.op)) + " " +
         formatValue(condition.value);
}

}  // namespace dq::host
