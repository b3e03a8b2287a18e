/*
 * Checks the script language by parsing text and turning the resulting structures into short
 * strings that tables of cases can compare. The `describe` overloads work downwards, from a whole
 * command to its conditions, queries, references and values, and leave numbers, operators and
 * command words to the program's own formatters. Single lines must give either one command or one
 * error; longer scripts then show that a bad line leaves its neighbours and their numbers intact.
 * References are also tested without a command around them, including that one written back and
 * read again is equal to the first. Nothing is executed, so no host or scene is needed.
 */
#include "app/host/script_parser.h"

#include <gtest/gtest.h>

namespace dq::host {
namespace {

// A compact, unambiguous picture of the parsed structures, so the tables below can show what a
// line turns into: path[A|B] is a scene path, root[X] a named root, steps follow.
std::string describe(const Ref& ref) {
  // For example, /A/B:T#2.x becomes "path[A|B] :T #2 .x".
  std::string out;
  if (ref.isPath()) {
    out = "path[";
    // Names are printed without their quotes, and the bar shows where one segment ends:
    // /"a.b"/"c/d" gives path[a.b|c/d], two segments although the second holds a slash.
    for (size_t i = 0; i < ref.path.size(); ++i) out += (i ? "|" : "") + ref.path[i];
    out += "]";
  } else {
    out = "root[" + ref.root + "]";
  }
  // The steps are printed in the order they are stored, because that order is part of the meaning:
  // .WeaponLists#1.fireRate takes the index before the last member.
  for (const RefStep& s : ref.steps) {
    switch (s.kind) {
      case RefStep::Kind::Member:
        out += " ." + s.name;
        break;
      case RefStep::Kind::Component:
        out += " :" + s.name;
        break;
      case RefStep::Kind::Index:
        out += " #" + std::to_string(s.index);
        break;
    }
  }
  return out;
}

// The tag tells apart values whose text is the same: a 2 stored as a preference of type float
// gives float:2, while the 2 in a comparison gives int:2.
std::string describe(const Value& value) {
  // Indexed by the variant's position, so the tags must stay in the order of Value's alternatives.
  static const char* const kTags[] = {"int:", "float:", "bool:", "text:", "vec:"};
  return kTags[value.index()] + formatValue(value);
}

// The '@' marks an object passed by reference, as it does in the script. Anything else must hold a
// Value, or std::get throws.
std::string describe(const Arg& arg) {
  if (const Ref* ref = std::get_if<Ref>(&arg)) return "@" + describe(*ref);
  return describe(std::get<Value>(arg));
}

std::string describe(const Query& q) {
  // Indexed by the enum's number, so the names must follow the order of QueryKind; a kind added in
  // the middle without a name here would shift the ones after it.
  static const char* const kKinds[] = {
      "prefs.int",       "prefs.float",    "prefs.string", "prefs.has", "scene",
      "time.scale",      "time.game",      "frame",        "log.count", "log.last",
      "analytics.count", "analytics.last", "ref"};
  std::string out = kKinds[static_cast<int>(q.kind)];
  // The angle brackets make blanks at the ends of a key visible. A query that lost its key prints
  // none, which no longer matches the table.
  if (!q.key.empty()) out += "<" + q.key + ">";
  if (q.kind == QueryKind::Ref) out += "(" + describe(q.ref) + ")";
  return out;
}

// Uses the formatter that values go through, so 1e-3 prints as 0.001 and 1e3 as 1000, without the
// fixed six decimals of std::to_string.
std::string num(double v) {
  return formatValue(v);
}

// Starts with the command word and adds what the command carries. Each case must ask `as` for the
// type that belongs to its kind, so a change to a command's data has to be followed here.
std::string describe(const Command& c) {
  std::string out(commandName(c.kind));
  // There is no default, so a kind without a case would print its bare word and hide its arguments
  // from the tables.
  switch (c.kind) {
    case CommandKind::PrefsClear:
    case CommandKind::Quit:
      break;
    case CommandKind::PrefsSet: {
      const auto& p = c.as<PrefsSet>();
      static const char* const kTypes[] = {"Int", "Float", "String"};
      // Type and value are printed separately because the parser sets both: "prefs-set float
      // Volume 2" must give Float and also float:2, which shows that the whole number was stored
      // as a float.
      out += std::string(" ") + kTypes[static_cast<int>(p.type)] + " <" + p.key + "> " +
             describe(p.value);
      break;
    }
    // These carry a single string. By this point the quotes are gone, so load "Level 2" prints as
    // <Level 2>.
    case CommandKind::Load:
    case CommandKind::Press:
    case CommandKind::Release:
    case CommandKind::Screenshot:
    case CommandKind::Focus:
    case CommandKind::Quality:
      out += " <" + c.as<std::string>() + ">";
      break;
    case CommandKind::Dt:
    case CommandKind::Seconds:
      out += " " + num(c.as<double>());
      break;
    case CommandKind::Frames:
      out += " " + std::to_string(c.as<int>());
      break;
    // Both kinds carry a Condition, but the closing number means a time limit for one and a
    // tolerance for the other. It is printed even when the line leaves it out, which is how the
    // tables pin the defaults of 60 seconds and 0.0001.
    case CommandKind::Until:
    case CommandKind::Expect: {
      const auto& k = c.as<Condition>();
      out += " " + describe(k.query) + " " + std::string(opText(k.op)) + " " + describe(k.value);
      out +=
          c.kind == CommandKind::Until ? " max=" + num(k.maxSeconds) : " tol=" + num(k.tolerance);
      break;
    }
    // The last name of the dotted text is the method and not a step of the reference:
    // Manager.Reset prints as "root[Manager] Reset()".
    case CommandKind::Call: {
      const auto& k = c.as<Call>();
      out += " " + describe(k.ref) + " " + k.method + "(";
      for (size_t i = 0; i < k.args.size(); ++i) out += (i ? ", " : "") + describe(k.args[i]);
      out += ")";
      break;
    }
    // Split in the same way: in Manager.Instance.pause the reference ends at Instance, and pause
    // is the member to be set.
    case CommandKind::Set: {
      const auto& k = c.as<Set>();
      out += " " + describe(k.ref) + " " + k.member + " = " + describe(k.value);
      break;
    }
    case CommandKind::Click:
      out += " " + describe(c.as<Ref>());
      break;
    case CommandKind::Axis:
      out += " <" + c.as<Axis>().name + "> " + num(c.as<Axis>().value);
      break;
    case CommandKind::Pointer: {
      const auto& k = c.as<Pointer>();
      // These names must follow the order of the phase enum, as must the mode names of the
      // autopilot below.
      static const char* const kPhases[] = {"down", "move", "up"};
      out +=
          std::string(" ") + kPhases[static_cast<int>(k.phase)] + " " + num(k.x) + " " + num(k.y);
      break;
    }
    case CommandKind::Autopilot: {
      const auto& k = c.as<Autopilot>();
      static const char* const kModes[] = {"on", "hunt", "idle", "off", "random"};
      out += std::string(" ") + kModes[static_cast<int>(k.mode)];
      // The seed is shown for the three modes that accept one. "autopilot on" without a number
      // must give seed=1, while idle and off print no seed at all.
      if (k.mode == AutopilotMode::On || k.mode == AutopilotMode::Hunt || k.mode == AutopilotMode::Random)
        out += " seed=" + std::to_string(k.seed);
      break;
    }
    case CommandKind::Print:
      out += " " + describe(c.as<Query>());
      break;
    case CommandKind::Clock: {
      const auto& k = c.as<ClockShift>();
      // The flag separates setting the offset from adding to it; the hours may be negative, as in
      // "set-offset -5.5".
      out += std::string(k.set ? " set-offset " : " advance ") + num(k.hours);
      break;
    }
  }
  return out;
}

TEST(ScriptParser, ParsesEveryCommand) {
  struct Case {
    const char* line;
    const char* parsed;
  };
  // The expected text also fixes conversions and limits: .5 is read as 0.5, and -2147483648, the
  // lowest 32-bit integer, must be accepted although its digits without the sign do not fit. The
  // last line mixes tabs, repeated blanks and a trailing comment.
  const Case cases[] = {
      {"prefs-clear", "prefs-clear"},
      {"prefs-set int Level1 3", "prefs-set Int <Level1> int:3"},
      {"prefs-set int Coins -2147483648", "prefs-set Int <Coins> int:-2147483648"},
      {"prefs-set float Volume .5", "prefs-set Float <Volume> float:0.5"},
      {"prefs-set float Volume 2", "prefs-set Float <Volume> float:2"},
      {R"(prefs-set string "Player Name" "Ann \"A\"")",
       R"(prefs-set String <Player Name> text:"Ann \"A\"")"},
      {"prefs-set string Name Bob", "prefs-set String <Name> text:\"Bob\""},
      {"load MainMenu", "load <MainMenu>"},
      {"load \"Level 2\"", "load <Level 2>"},
      {"dt 0.02", "dt 0.02"},
      {"dt 1e-3", "dt 0.001"},
      {"frames 0", "frames 0"},
      {"frames 120", "frames 120"},
      {"seconds 0", "seconds 0"},
      {"seconds 1.5", "seconds 1.5"},
      {"until scene == \"GamePlay\"", "until scene == text:\"GamePlay\" max=60"},
      {"until /Player:Bike.speed > 2 5", "until ref(path[Player] :Bike .speed) > int:2 max=5"},
      {"until Manager.levelComplete == true 12.5",
       "until ref(root[Manager] .levelComplete) == bool:true max=12.5"},
      {"expect time.scale ~= 1", "expect time.scale ~= int:1 tol=0.0001"},
      {"expect time.game >= -0.25", "expect time.game >= float:-0.25 tol=0.0001"},
      {"expect /Rig.position ~= ( 1 , 2.5,-3 ) 1e-3",
       "expect ref(path[Rig] .position) ~= vec:(1, 2.5, -3) tol=0.001"},
      {"expect /Panel:Image.color == (1, 0.5, 0, 1)",
       "expect ref(path[Panel] :Image .color) == vec:(1, 0.5, 0, 1) tol=0.0001"},
      {"expect prefs.has Level1 == true", "expect prefs.has<Level1> == bool:true tol=0.0001"},
      {"expect prefs.int \"Level 1\" != 0", "expect prefs.int<Level 1> != int:0 tol=0.0001"},
      {"expect prefs.float Volume < 1", "expect prefs.float<Volume> < int:1 tol=0.0001"},
      {"expect prefs.string Name == \"\"", "expect prefs.string<Name> == text:\"\" tol=0.0001"},
      {"expect log.count \"Level Start\" <= 1",
       "expect log.count<Level Start> <= int:1 tol=0.0001"},
      {"expect log.last == \"Finish\"", "expect log.last == text:\"Finish\" tol=0.0001"},
      {"expect analytics.count RateUs_Submit == 1",
       "expect analytics.count<RateUs_Submit> == int:1 tol=0.0001"},
      {"expect analytics.last != \"More \"", "expect analytics.last != text:\"More \" tol=0.0001"},
      {"expect frame > 10", "expect frame > int:10 tol=0.0001"},
      {"expect scene == \"GamePlay\"", "expect scene == text:\"GamePlay\" tol=0.0001"},
      {"call Manager.Reset", "call root[Manager] Reset()"},
      {"call PT07GamePlay.gamePlayScript.HideControlles",
       "call root[PT07GamePlay] .gamePlayScript HideControlles()"},
      {R"(call /Canvas/Panel:MainMenuScript.ActivateStars 3 -1.5 "x y" (1, 2) true @/Canvas/"Star 1" @Enemy#1)",
       R"(call path[Canvas|Panel] :MainMenuScript ActivateStars(int:3, float:-1.5, text:"x y", vec:(1, 2), bool:true, @path[Canvas|Star 1], @root[Enemy] #1))"},
      {"set Manager.Instance.pause true", "set root[Manager] .Instance pause = bool:true"},
      {"set /Bike:Bike.HP 0.5", "set path[Bike] :Bike HP = float:0.5"},
      {"set PT07GamePlay.gamePlayScript.mainPlayer @/Bike2",
       "set root[PT07GamePlay] .gamePlayScript mainPlayer = @path[Bike2]"},
      {"click /Canvas/\"Play Button\"", "click path[Canvas|Play Button]"},
      {"click PlayButton#1", "click root[PlayButton] #1"},
      {"press Fire1", "press <Fire1>"},
      {"release \"C\"", "release <C>"},
      {"axis \"Mouse X\" -0.25", "axis <Mouse X> -0.25"},
      {"axis Horizontal 1", "axis <Horizontal> 1"},
      {"pointer down 640 360", "pointer down 640 360"},
      {"pointer move 700.5 .5", "pointer move 700.5 0.5"},
      {"pointer up 1e3 0", "pointer up 1000 0"},
      {"autopilot on", "autopilot on seed=1"},
      {"autopilot on 17", "autopilot on seed=17"},
      {"autopilot hunt 3", "autopilot hunt seed=3"},
      {"autopilot random 9", "autopilot random seed=9"},
      {"autopilot idle", "autopilot idle"},
      {"autopilot off", "autopilot off"},
      {"print frame", "print frame"},
      {"print prefs.string \"Player Name\"", "print prefs.string<Player Name>"},
      {"print GameManager1.Instance.coins", "print ref(root[GameManager1] .Instance .coins)"},
      {"screenshot out/level1.png", "screenshot <out/level1.png>"},
      {"screenshot \"shots/a b.png\"", "screenshot <shots/a b.png>"},
      {"focus lost", "focus <lost>"},
      {"focus gained", "focus <gained>"},
      {"clock advance 25", "clock advance 25"},
      {"clock advance 0.5", "clock advance 0.5"},
      {"clock set-offset -5.5", "clock set-offset -5.5"},
      {"quality low", "quality <low>"},
      {"quality auto", "quality <auto>"},
      {"quit", "quit"},
      {"  expect \t frame  >   10   # wait for the fade", "expect frame > int:10 tol=0.0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParseResult r = parseScript(c.line);
    // The message is built only when the assertion fails, so `front` is not called on the empty
    // error list of a good line.
    ASSERT_TRUE(r.ok()) << r.errors.front().text();
    // Comes before the lookups of entry 0, which would be out of range on an empty script.
    ASSERT_EQ(r.script.size(), 1u);
    EXPECT_EQ(describe(r.script[0]), c.parsed);
    EXPECT_EQ(r.script[0].line, 1);
  }
}

TEST(ScriptParser, KeepsTheCommandAndQueryAsWritten) {
  const ParseResult r = parseScript("  expect  log.count   \"a  b\"  ==  2  # note\n");
  ASSERT_TRUE(r.ok());
  // The kept text is tidied: the outer blanks and the comment are gone and the gaps between words
  // shrink to one blank, but the two blanks inside the quotes stay, since there they are part of
  // the text.
  EXPECT_EQ(r.script[0].text, "expect log.count \"a  b\" == 2");
  // The query keeps its own part of the line, without the operator and the value.
  EXPECT_EQ(r.script[0].as<Condition>().query.text, "log.count \"a  b\"");
}

TEST(ScriptParser, RejectsBadLinesWithAClearMessage) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The number cases separate several limits. 3000000000 is above the 32-bit maximum of
  // 2147483647; 1e39 fits a double but not a float, whose largest value is about 3.4e38; 1e999
  // does not fit a double either. Each has its own message, and the text of the number is repeated
  // as it was typed.
  const Case cases[] = {
      {"expct scene == 1", "unknown command 'expct' (did you mean 'expect'?)"},
      {"Expect scene == 1", "(did you mean 'expect'?)"},
      {"prefs-st int K 1", "(did you mean 'prefs-set'?)"},
      {"teleport /Bike", "unknown command 'teleport'"},
      {"\"load\" A", "expected a command, got '\"load\"'"},
      {"(1, 2)", "expected a command"},
      {"expect", "expect needs QUERY OP VALUE [TOLERANCE]"},
      {"expect scene", "expect needs QUERY OP VALUE"},
      {"expect scene ==", "expect needs QUERY OP VALUE"},
      {"expect scene = \"A\"", "bad operator '=' (use ==)"},
      {"expect scene === \"A\"", "bad operator '===' (one of == != < <= > >= ~=)"},
      {"expect scene \"==\" \"A\"", "bad operator"},
      {"expect scene == GamePlay", "bad VALUE 'GamePlay'"},
      {"expect scene == \"A\" 0.1", "a TOLERANCE is only used with ~="},
      {"expect frame ~= 1 -1", "TOLERANCE must not be negative"},
      {"expect frame ~= 1 x", "expect needs a number, got 'x'"},
      {"expect scene ~= \"A\"", "~= compares numbers or vectors"},
      {"expect Manager.pause ~= true", "~= compares numbers or vectors"},
      {"expect scene < \"A\"", "< compares numbers"},
      {"expect /A.p >= (1, 2)", ">= compares numbers"},
      {"expect frame ~= 1 2 3", "too many arguments at '3'"},
      {"expect prefs.int == 1", "prefs.int needs KEY"},
      {"print log.count", "log.count needs \"TEXT\""},
      {"print prefs.integer K",
       "unknown query 'prefs.integer' "
       "(prefs.int, prefs.float, prefs.string, prefs.has)"},
      {"print time.scal", "unknown query 'time.scal' (time.scale, time.game)"},
      {"print scene.name", "unknown query 'scene.name'"},
      {"print @Manager.x", "a query names a REF without '@'"},
      {"print \"text\"", "expected a QUERY"},
      {"print", "print needs QUERY"},
      {"until frame > 3 0", "MAX_SECONDS must be positive"},
      {"until frame > 3 x", "until needs a number, got 'x'"},
      {"until frame > 3 5 6", "too many arguments at '6'"},
      {"frames -1", "frames needs a whole number N >= 0, got '-1'"},
      {"frames 1.5", "frames needs a whole number"},
      {"frames 99999999999", "frames needs a whole number"},
      {"frames 10#wait", "frames needs a whole number"},
      {"frames", "frames needs N"},
      {"dt 0", "dt needs a positive number of seconds"},
      {"dt -0.1", "dt needs a positive number of seconds"},
      {"dt abc", "dt needs a number, got 'abc'"},
      {"dt 1e999", "number out of range"},
      {"dt 0.02 0.03", "too many arguments at '0.03' (usage: dt SECONDS)"},
      {"seconds -1", "seconds needs a non-negative number of seconds"},
      {"quit now", "quit takes no arguments, got 'now'"},
      {"prefs-clear all", "prefs-clear takes no arguments"},
      {"prefs-set bool K 1", "prefs-set type must be int, float or string, got 'bool'"},
      {"prefs-set int K 1.5", "prefs-set int needs a 32-bit integer VALUE, got '1.5'"},
      {"prefs-set int K 3000000000", "prefs-set int needs a 32-bit integer VALUE"},
      {"prefs-set int K", "prefs-set needs int|float|string KEY VALUE"},
      {"prefs-set float K x", "prefs-set needs a number, got 'x'"},
      {"prefs-set float K -1e39", "number out of float range '-1e39'"},
      {"axis \"Mouse X\" 1e39", "number out of float range '1e39'"},
      {"prefs-set string K (1, 2)", "expected a name or \"text\", got '(1, 2)'"},
      {"load", "load needs SCENE"},
      {"load a\"b c\"", "expected a name or \"text\""},
      {"call Manager", "call needs REF.METHOD, got 'Manager'"},
      {"call /A/B:Type", "call needs REF.METHOD, got '/A/B:Type'"},
      {"call Manager.Reset x", "bad VALUE 'x'"},
      {"call Manager.Reset @", "empty REF"},
      {"call \"Manager.Reset\"", "call needs a REF"},
      {"set Manager.x", "set needs REF.name VALUE"},
      {"set /A 1", "set needs REF.name, got '/A'"},
      {"click \"Play\"", "click needs a REF"},
      {"click /A//B", "empty path segment in REF '/A//B'"},
      {"click", "click needs REF"},
      {"press", "press needs NAME"},
      {"axis \"Mouse X\"", "axis needs NAME VALUE"},
      {"axis \"Mouse X\" fast", "axis needs a number, got 'fast'"},
      {"pointer tap 1 2", "pointer needs down, move or up, got 'tap'"},
      {"pointer down 1", "pointer needs down|move|up X Y"},
      {"autopilot", "autopilot needs on [SEED] | hunt [SEED] | random [SEED] | idle | off"},
      {"autopilot fly", "autopilot needs on, hunt, random, idle or off, got 'fly'"},
      {"autopilot hunt x", "autopilot hunt needs a SEED from 0 up, got 'x'"},
      {"autopilot on -3", "autopilot on needs a SEED from 0 up, got '-3'"},
      {"autopilot on 1.5", "autopilot on needs a SEED from 0 up, got '1.5'"},
      {"autopilot idle 2", "too many arguments at '2' (usage: autopilot on [SEED] | hunt [SEED] | random [SEED] | idle | off)"},
      {"screenshot", "screenshot needs FILE"},
      {"focus away", "focus needs lost or gained, got 'away'"},
      {"focus lost now", "too many arguments at 'now'"},
      {"clock forward 2", "clock needs advance or set-offset, got 'forward'"},
      {"clock advance", "clock needs advance HOURS | set-offset HOURS"},
      {"clock advance soon", "clock needs a number"},
      {"clock set-offset 1e9", "clock needs HOURS within -876000 to 876000, got '1e9'"},
      {"quality medium", "quality needs low, high or auto, got 'medium'"},
      {"expect /A/B == @/C", "an object '@/C' is only allowed as a call argument or a set value"},
      {"expect frame == 3000000000", "integer out of range '3000000000'"},
      {"expect frame == 1.5.2", "bad VALUE '1.5.2'"},
      {"expect frame == +1", "bad VALUE '+1'"},
      {"expect frame == 0x10", "bad VALUE '0x10'"},
      {"expect frame == inf", "bad VALUE 'inf'"},
      {"expect frame == 1e", "bad VALUE '1e'"},
      {"expect frame == -", "bad VALUE '-'"},
      {"expect frame == .", "bad VALUE '.'"},
      {"expect frame == TRUE", "bad VALUE 'TRUE'"},
      {"expect /A.p ~= (1)", "a vector has 2 to 4 components, got '(1)'"},
      {"expect /A.p ~= ( )", "a vector has 2 to 4 components"},
      {"expect /A.p ~= (1, 2, 3, 4, 5)", "a vector has 2 to 4 components"},
      {"expect /A.p ~= (1, , 3)", "empty component in vector"},
      {"expect /A.p ~= (1, 2,)", "empty component in vector"},
      {"expect /A.p ~= (1 2, 3)", "bad number '1 2' in vector"},
      {"expect /A.p ~= (1, x)", "bad number 'x' in vector"},
      {"expect /A.p ~= (1, 1e999)", "number out of range in vector"},
      {"expect /A.p ~= (\"1\", 2)", "bad number '\"1\"' in vector"},
      // Tokenizer errors come through the same way.
      {"load \"Main", "unterminated quoted text \"Main"},
      {"print \"a\\n\"", "bad escape '\\n' in quoted text"},
      {"expect /A.p ~= (1, 2", "unterminated parenthesis"},
      {"expect /A.p ~= ((1, 2))", "nested parentheses"},
      {"expect /A.p ~= (1, 2)x", "a blank must follow ')'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ParseResult r = parseScript(c.line);
    // A bad line gives one error, even where one mistake could lead to others further along the
    // line.
    ASSERT_EQ(r.errors.size(), 1u);
    // No partly filled command may be left behind for a caller to run.
    EXPECT_TRUE(r.script.empty());
    EXPECT_EQ(r.errors[0].line, 1);
    // A search and not a comparison, so a row can give just the telling part of a long message.
    // Text added around that part goes unnoticed here.
    EXPECT_NE(r.errors[0].message.find(c.error), std::string::npos) << r.errors[0].message;
  }
}

TEST(ScriptParser, NoSuggestionForAWordFarFromEveryCommand) {
  const ParseResult r = parseScript("teleport /Bike");
  ASSERT_EQ(r.errors.size(), 1u);
  // Compared whole, because the search in the table above would still succeed with a suggestion
  // appended to the message.
  EXPECT_EQ(r.errors[0].message, "unknown command 'teleport'");
}

TEST(ScriptParser, ReportsEveryBadLineWithItsNumberAndKeepsTheGoodOnes) {
  // The first three bytes are the UTF-8 byte order mark, which must not hide the '#' of the
  // comment behind it. The lines end in CR LF at first, then in a bare LF, and the last one has no
  // line end at all.
  const ParseResult r = parseScript(
      "\xEF\xBB\xBF# level 1 smoke test\r\n"
      "load GamePlay\r\n"
      "expct frame > 1\r\n"
      "\r\n"
      "print \"unterminated\r\n"
      "frames 3\r\n"
      "expect scene\n"
      "quit");
  ASSERT_EQ(r.errors.size(), 3u);
  EXPECT_EQ(r.errors[0].text(), "line 3: unknown command 'expct' (did you mean 'expect'?)");
  EXPECT_EQ(r.errors[1].line, 5);
  EXPECT_EQ(r.errors[2].text(), "line 7: expect needs QUERY OP VALUE [TOLERANCE]");
  // The good commands are kept even though the parse failed, so a filled script is no sign of
  // success: a caller has to ask `ok`.
  EXPECT_FALSE(r.ok());
  ASSERT_EQ(r.script.size(), 3u);
  EXPECT_EQ(r.script[0].line, 2);
  EXPECT_EQ(r.script[0].as<std::string>(), "GamePlay");  // no '\r' left on the name
  EXPECT_EQ(r.script[1].line, 6);
  EXPECT_EQ(r.script[2].line, 8);
  // The last command is found although no newline follows it.
  EXPECT_EQ(r.script[2].kind, CommandKind::Quit);
}

// A line beyond the limit is refused before it is split into tokens (a 16 MiB line of one-letter
// words would take about a gigabyte as tokens); the line at the limit still parses.
TEST(ScriptParser, ALineBeyondTheLimitIsAnErrorOfItsOwn) {
  // The 21 bytes are the text around the filler: 20 up to and including the opening quote, and one
  // for the closing quote. With a limit of 65536 the filler is 65515 letters long.
  const std::string atLimit = "prefs-set string K \"" + std::string(kMaxScriptLine - 21, 'a') + "\"";
  // Guards the sum above: if the prefix changes without the 21, the line would no longer sit
  // exactly at the limit.
  ASSERT_EQ(atLimit.size(), kMaxScriptLine);
  // Grows by two bytes until it is longer than 16 MiB (16777216 bytes); the shift binds tighter
  // than the comparison, so no brackets are needed.
  std::string words;
  while (words.size() <= 16u << 20) words += "x ";
  const ParseResult r = parseScript(atLimit + "\n" + words + "\nframes 1");
  // The length is the one complaint. Had the line been read as a command, the error would have
  // named 'x' as unknown.
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].text(), "line 2: line longer than 65536 bytes");
  ASSERT_EQ(r.script.size(), 2u);
  EXPECT_EQ(r.script[1].line, 3);
}

TEST(ScriptParser, EmptyAndCommentOnlyScriptsAreValid) {
  // No text at all, blank lines, and comments with blanks before them, next to a line holding a
  // lone tab.
  for (const char* text : {"", "\n\n", "# nothing yet\n   # still nothing\n\t\n"}) {
    const ParseResult r = parseScript(text);
    EXPECT_TRUE(r.ok());
    // Having no commands is a valid result and not an error, so a caller must not take entry 0 for
    // granted after `ok`.
    EXPECT_TRUE(r.script.empty());
  }
}

TEST(ScriptRef, ParsesEveryForm) {
  struct Case {
    const char* text;
    const char* parsed;
  };
  // Path segments are freer than type and member names: without quotes they may hold brackets and
  // hyphens or begin with a digit, as in /Enemy(Clone)/Body-1/2. Quotes are needed once a name
  // holds a character that would end the segment, such as '.', '/', ':' or '#'. An index may
  // follow a path, a type or a member.
  const Case cases[] = {
      {"/A", "path[A]"},
      {"/A/B/C", "path[A|B|C]"},
      {"/\"(singleton) GameManager1\"", "path[(singleton) GameManager1]"},
      {"/\"(singleton) GameManager1\"/Rig:Transform.position",
       "path[(singleton) GameManager1|Rig] :Transform .position"},
      {"/\"a.b\"/\"c/d\"/\"e:f#g\"", "path[a.b|c/d|e:f#g]"},
      {R"(/"say \"hi\" \\")", R"(path[say "hi" \])"},
      {"/Enemy(Clone)/Body-1/2", "path[Enemy(Clone)|Body-1|2]"},
      {"/Canvas/Button#3.interactable", "path[Canvas|Button] #3 .interactable"},
      {"Type", "root[Type]"},
      {"Type#2", "root[Type] #2"},
      {"Type#0:Other#1.field", "root[Type] #0 :Other #1 .field"},
      {"Manager.levelComplete", "root[Manager] .levelComplete"},
      {"GameManager1.Instance.coins", "root[GameManager1] .Instance .coins"},
      {"_x.m_LookAngle", "root[_x] .m_LookAngle"},
      {"Bike.WeaponLists#1.fireRate", "root[Bike] .WeaponLists #1 .fireRate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const std::optional<Ref> ref = parseRef(c.text, &error);
    // Stops at a failed parse, since the lines below read through the optional.
    ASSERT_TRUE(ref) << error;
    EXPECT_EQ(describe(*ref), c.parsed);
    // Written back and read again, it names the same thing.
    EXPECT_EQ(parseRef(formatRef(*ref)), ref) << formatRef(*ref);
  }
}

TEST(ScriptRef, WritesBackQuotingOnlyWhatNeedsIt) {
  // The quotes around A are dropped as needless, while B C keeps them for its blank.
  EXPECT_EQ(formatRef(*parseRef("/\"A\"/\"B C\":T#2.x")), "/A/\"B C\":T#2.x");
  // Here the quotes must stay: the name holds a quote, which is escaped again, and a dot, which
  // would otherwise begin a member step.
  EXPECT_EQ(formatRef(*parseRef(R"(/"a\"b.c")")), R"(/"a\"b.c")");
  EXPECT_EQ(formatRef(*parseRef("Manager.Instance")), "Manager.Instance");
}

TEST(ScriptRef, RejectsBadForms) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Several rows mirror forms accepted above: 1abc is refused as a type though a path segment may
  // begin with a digit, and A.b-c is refused though Body-1 is a valid segment. A '/' is refused
  // once a step has begun, so a path cannot go on after an index such as #1.
  const Case cases[] = {
      {"", "empty REF"},
      {"/", "empty path segment"},
      {"/A//B", "empty path segment"},
      {"/A/", "empty path segment"},
      {"/.x", "empty path segment"},
      {"A.", "expected a member name after '.'"},
      {"A..b", "expected a member name after '.'"},
      {"A.1b", "expected a member name after '.'"},
      {"A.\"x\"", "expected a member name after '.'"},
      {"A:", "expected a component type after ':'"},
      {"A#", "expected an index after '#'"},
      {"A#x", "expected an index after '#'"},
      {"A#-1", "expected an index after '#'"},
      {"A#99999999999", "index out of range"},
      {"1abc", "bad REF '1abc'"},
      {"@A", "bad REF"},
      {"\"A\".x", "bad REF"},
      {"/A#1/B", "'/' after a step"},
      {"A/B", "'/' after a step"},
      {"/\"A\"B", "a quoted name must be a whole path segment"},
      {"/A\"B\"", "unexpected '\"'"},
      {"/A\\B", "unexpected '\\'"},
      {"/\"\"", "empty quoted name"},
      {"/\"abc", "unterminated quoted name"},
      {"/\"a\\n\"", "bad escape"},
      {"A.b-c", "unexpected '-'"},
      {"A!", "unexpected '!'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Declared anew for each case, so a message left by an earlier one cannot satisfy the search
    // below.
    std::string error;
    // A failed parse must return nothing as well as fill in the message; a reference read halfway
    // would count as a success here.
    EXPECT_FALSE(parseRef(c.text, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace dq::host
