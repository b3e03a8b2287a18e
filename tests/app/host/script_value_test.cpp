/*
 * Checks the text that values and script results turn into: formatValue alone, then whole print
 * and fail lines built from a parsed script. The parser supplies the query, condition and line
 * number, and the test supplies the measured value, so no query is evaluated.
 */
#include "app/host/script_value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/host/script_parser.h"

namespace dq::host {
namespace {

Vec vec(std::initializer_list<double> c) {
  Vec v;
  // size doubles as the next free index and ends as the component count; the list must fit in v.c.
  for (double x : c) v.c[static_cast<size_t>(v.size++)] = x;
  return v;
}

TEST(ScriptValue, FormatsEveryKindAsPrintShowsIt) {
  struct Case {
    Value value;
    const char* text;
  };
  // Doubles show six significant digits, so 0.1 + 0.2 reads 0.3 and 1234567.0 reads 1.23457e+06;
  // negative zero loses its sign.
  const Case cases[] = {
      {std::int32_t{3}, "3"},
      {std::int32_t{-2147483647 - 1}, "-2147483648"},
      {0.5, "0.5"},
      {1.0, "1"},
      {0.1 + 0.2, "0.3"},
      {1234567.0, "1.23457e+06"},
      {-1e-5, "-1e-05"},
      {-0.0, "0"},
      {std::nan(""), "nan"},
      {true, "true"},
      {false, "false"},
      {std::string("GamePlay"), "\"GamePlay\""},
      {std::string(""), "\"\""},
      {std::string("More "), "\"More \""},
      {std::string(R"(say "hi" \ bye)"), R"("say \"hi\" \\ bye")"},
      {vec({1, 2}), "(1, 2)"},
      {vec({0.5, -1, 1e7}), "(0.5, -1, 1e+07)"},
      {vec({1, 0.25, 0, 1.0 / 3}), "(1, 0.25, 0, 0.333333)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatValue(c.value), c.text);
  }
}

TEST(ScriptValue, PrintAndFailLinesEchoTheQueryAsWritten) {
  const ParseResult r = parseScript(
      "print  log.count   \"Level  Start\"\n"
      "\n"
      "expect  /\"Bike 1\":Bike.speed   >= 2.5  # after the ramp\n"
      "expect /Rig.position ~= (1,2, 3)\n");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.script.size(), 3u);
  // Blanks between tokens shrink to one, while the two inside the quotes stay.
  EXPECT_EQ(formatPrintLine(r.script[0].as<Query>(), std::int32_t{2}),
            "log.count \"Level  Start\" = 2");
  EXPECT_EQ(formatFailLine(r.script[1].line, r.script[1].as<Condition>(), 1.25),
            "FAIL line 3: /\"Bike 1\":Bike.speed = 1.25, expected >= 2.5");
  EXPECT_EQ(formatFailLine(r.script[2].line, r.script[2].as<Condition>(), vec({1, 2, 3.5})),
            "FAIL line 4: /Rig.position = (1, 2, 3.5), expected ~= (1, 2, 3)");
}

}  // namespace
}  // namespace dq::host
