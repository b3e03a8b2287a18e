#pragma once
// Parser of the host's automation scripts: one command a line, turned into typed commands for the
// executor. The language is described in docs/automation.md; this file only reads it.

#include <cassert>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/host/script_value.h"

namespace dq::host {

/// One step of a REF after its root.
struct RefStep {
  enum class Kind {
    Member,     ///< `.name`: a field, property, setting or method
    Component,  ///< `:Type`: that component of the object
    Index,      ///< `#k`: the k-th (from 0) of what the REF names so far
  };
  Kind kind = Kind::Member;
  std::string name;  ///< Member and Component
  int index = 0;     ///< Index, >= 0
  bool operator==(const RefStep&) const = default;
};

/// A reference to something in the running game, as generic as written: a root, then steps. What a
/// root or step means (scene search, type search, process-wide object) is the executor's call.
/// Exactly one of `path` and `root` is non-empty.
struct Ref {
  std::vector<std::string> path;  ///< `/A/B/C` gives {"A", "B", "C"}: names from a scene root down
  std::string root;               ///< a bare identifier root: "Manager", "PT07GamePlay"
  std::vector<RefStep> steps;     ///< in order: `Type#2.speed` is {Index 2, Member "speed"}
  bool isPath() const { return !path.empty(); }
  bool operator==(const Ref&) const = default;
};

/// What a query reads.
enum class QueryKind {
  PrefsInt,        ///< `prefs.int KEY`
  PrefsFloat,      ///< `prefs.float KEY`
  PrefsString,     ///< `prefs.string KEY`
  PrefsHas,        ///< `prefs.has KEY`
  Scene,           ///< `scene`: name of the active scene
  TimeScale,       ///< `time.scale`
  TimeGame,        ///< `time.game`: seconds of game time since start
  Frame,           ///< `frame`: frames run since start
  LogCount,        ///< `log.count "TEXT"`: debug log lines equal to TEXT
  LogLast,         ///< `log.last`: the last debug log line
  AnalyticsCount,  ///< `analytics.count "NAME"`: analytics events named NAME
  AnalyticsLast,   ///< `analytics.last`: name of the last analytics event
  Ref,             ///< a REF: the value it names
};

/// A parsed QUERY.
struct Query {
  QueryKind kind = QueryKind::Scene;
  std::string key;   ///< the KEY of prefs.*, the TEXT/NAME of log.count / analytics.count
  Ref ref;           ///< kind Ref only
  std::string text;  ///< as written, blanks normalised: echoed by print and FAIL lines
  bool operator==(const Query&) const = default;
};

/// Comparison operators of expect and until.
enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Near };

/// An argument of call (and the value of set): a value or `@REF`, an object (a component stands
/// for its object).
using Arg = std::variant<Value, Ref>;

/// The type word of prefs-set.
enum class PrefType { Int, Float, String };

/// Payload of prefs-set.
struct PrefsSet {
  PrefType type = PrefType::Int;
  std::string key;
  Value value;  ///< int32 for Int, double for Float, string for String
};

/// Payload of expect and until: QUERY OP VALUE.
struct Condition {
  Query query;
  Op op = Op::Eq;
  Value value;
  double tolerance = 1e-4;  ///< ~= only: largest difference that still holds (per component)
  double maxSeconds = 60;   ///< until only: game seconds before it fails
};

/// Payload of call: REF.METHOD ARG...
struct Call {
  Ref ref;             ///< the object or component, without the method
  std::string method;  ///< the name it was registered by
  std::vector<Arg> args;
};

/// Payload of set: REF.name VALUE.
struct Set {
  Ref ref;             ///< the object or component, without the member
  std::string member;  ///< field, setting or property name
  Arg value;
};

/// Payload of axis: NAME VALUE.
struct Axis {
  std::string name;  ///< on-screen axis, "Mouse X"
  double value = 0;  ///< held until the next axis command for this name
};

/// What pointer does: touch or press at, drag to, lift at a point.
enum class PointerPhase { Down, Move, Up };

/// Payload of pointer: down|move|up X Y.
struct Pointer {
  PointerPhase phase = PointerPhase::Down;
  double x = 0;  ///< screen pixels from the left edge
  double y = 0;  ///< screen pixels from the top edge
};

/// What autopilot does: play to win, play for the enemies only, only press START, or let go.
enum class AutopilotMode { On, Hunt, Idle, Off, Random };

/// Payload of autopilot: on [SEED] | hunt [SEED] | random [SEED] | idle | off.
struct Autopilot {
  AutopilotMode mode = AutopilotMode::On;
  std::uint32_t seed = 1;  ///< on and hunt only; default 1
  bool operator==(const Autopilot&) const = default;
};

/// Payload of clock: advance HOURS | set-offset HOURS (the trusted clock's shift, for tests).
struct ClockShift {
  bool set = false;  ///< set-offset: the shift becomes `hours`; advance: `hours` are added to it
  double hours = 0;
  bool operator==(const ClockShift&) const = default;
};

/// The command word of a line; commandName() gives it as written. The values number the entries
/// of commandTable(), in this order.
enum class CommandKind {
  PrefsClear,
  PrefsSet,
  Load,
  Dt,
  Frames,
  Seconds,
  Until,
  Call,
  Set,
  Click,
  Press,
  Release,
  Axis,
  Pointer,
  Autopilot,
  Expect,
  Print,
  Screenshot,
  Focus,
  Clock,
  Quality,
  Quit,  ///< the last kind
};

/// How many commands there are: CommandKind's values run from 0 to kCommandCount - 1.
inline constexpr size_t kCommandCount = size_t(CommandKind::Quit) + 1;

/// True when `table` has one entry per command with entry i of kind i, so a kind finds its entry
/// by index: for static_asserts over the tables that hold something per command.
template <class Table>
constexpr bool inCommandKindOrder(const Table& table) {
  if (table.size() != kCommandCount) return false;
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].kind != CommandKind(i)) return false;
  return true;
}

/// What each kind carries in Command::payload:
/// - std::monostate: prefs-clear, quit
/// - std::string: load SCENE, press NAME, release NAME, screenshot FILE, focus lost|gained,
///   quality low|high|auto
/// - double: dt SECONDS, seconds S
/// - int: frames N
/// - PrefsSet: prefs-set; Condition: expect, until; Call: call; Set: set; Ref: click;
///   Axis: axis; Pointer: pointer; Autopilot: autopilot; Query: print; ClockShift: clock
using Payload = std::variant<std::monostate, std::string, double, int, PrefsSet, Condition, Call,
                             Set, Ref, Axis, Pointer, Autopilot, Query, ClockShift>;

/// One parsed line.
struct Command {
  int line = 0;  ///< 1-based line in the script
  CommandKind kind = CommandKind::Quit;
  std::string text;  ///< the command as written, comment dropped, blanks normalised
  Payload payload;

  /// The payload as T; asserts that the kind carries a T (see Payload).
  template <class T>
  const T& as() const;
};

using Script = std::vector<Command>;

class LineParser;  // reads the words after a command word (script_parser.cpp)

/// One command of the language: its word, the arguments it takes, and how they are read.
struct CommandSpec {
  std::string_view name;   ///< the command word: "prefs-set"
  CommandKind kind;        ///< its index in commandTable()
  std::string_view usage;  ///< its arguments as messages write them ("int|float|string KEY VALUE"); empty: none
  Payload (*parse)(LineParser& arguments);  ///< reads the arguments into the kind's payload; throws on bad ones
};

/// Every command the parser accepts, in CommandKind order.
std::span<const CommandSpec> commandTable();

/// One rejected line.
struct ParseError {
  int line = 0;
  std::string message;  ///< without the line: "unknown command 'expct' (did you mean 'expect'?)"
  std::string text() const { return "line " + std::to_string(line) + ": " + message; }
};

/// A whole script, or why it cannot run. Every bad line is reported, one error each.
struct ParseResult {
  Script script;  ///< the lines that parsed; run it only when ok()
  std::vector<ParseError> errors;
  bool ok() const { return errors.empty(); }
};

/// Parses a whole script (lines end in "\n" or "\r\n"; a leading UTF-8 byte order mark is skipped).
/// Never throws on bad input and takes time linear in its size.
/// The longest line a script may have, in bytes; a longer one is an error of its own.
inline constexpr size_t kMaxScriptLine = 64 * 1024;
ParseResult parseScript(std::string_view text);

/// Parses a REF written as one word (`/A/"B C":Type.x`); nullopt and a message in `error` if bad.
std::optional<Ref> parseRef(std::string_view text, std::string* error = nullptr);

/// The REF written back in canonical form: path segments quoted only when they must be.
std::string formatRef(const Ref& ref);

/// The operator as written: "==", "~=", ...
std::string_view opText(Op op);

/// The command word: "prefs-set", "until", ...
std::string_view commandName(CommandKind kind);

/// `QUERY = VALUE`, the line print writes.
std::string formatPrintLine(const Query& query, const Value& value);

/// `FAIL line N: QUERY = GOT, expected OP VALUE`, the line a failed expect (or an until that ran
/// out of time, with the last value read) writes.
std::string formatFailLine(int line, const Condition& condition, const Value& got);

template <class T>
const T& Command::as() const {
  assert(std::holds_alternative<T>(payload) &&
         "this command kind carries another payload; see the table above Payload");
  return std::get<T>(payload);
}

}  // namespace dq::host
