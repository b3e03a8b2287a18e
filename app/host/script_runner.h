#pragma once
// Runs a parsed automation script against a running GameHost: drives frames, input and calls,
// reads queries and checks expectations. Output and exit codes are described in docs/automation.md.

#include <cstdio>
#include <optional>
#include <string>

#include "app/host/script_parser.h"
#include "engine/core/value.h"

namespace dq {
class Component;
class GameObject;
class ClassInfo;
}

namespace dq::host {

class GameHost;

/// Exit codes of a script run.
enum class ScriptResult { Passed = 0, Failed = 1, Unusable = 2 };

class ScriptRunner {
 public:
  ScriptRunner(GameHost& host, FILE* out = stdout, FILE* err = stderr) : host_(host), out_(out), err_(err) {}

  /// Runs every command in order. A failed expect is reported and the script goes on; a scene
  /// that cannot be loaded stops it with Unusable.
  ScriptResult run(const Script& script);

  /// What a REF names, resolved against the running game.
  struct Target {
    enum class Kind { None, Object, Component, Plain, Data } kind = Kind::None;
    GameObject* object = nullptr;
    Component* component = nullptr;
    void* plain = nullptr;
    const ClassInfo* cls = nullptr;
    std::optional<dq::Value> value;  // kind Data: a member's value
    std::string error;               // kind None: why it resolved to nothing
  };
  Target resolve(const Ref& ref);
  /// Reads a query; nullopt with `error` set when it names nothing.
  std::optional<Value> read(const Query& query, std::string& error);

 private:
  bool checkControlNames(const Script& script);  // false: a name no control has (reported)
  struct Commands;  // one function per command (script_runner.cpp)
  bool runCommand(const Command& c);  // false: stop the script
  void fail(int line, const std::string& message);
  // A FAIL line for an expect or until that does not hold: the value read, or why none could be.
  void failCondition(int line, const Condition& c, Value got, const std::string& error);
  bool check(const Condition& c, Value& got, std::string& error);
  Target member(const Target& on, const std::string& name);
  bool setMember(const Target& on, const std::string& name, const dq::Value& value, std::string& error);
  bool callOn(const Target& on, const std::string& method, const dq::Value& arg, std::string& error);
  std::optional<dq::Value> argValue(const Arg& arg, std::string& error);
  void runFrames(int n);

  GameHost& host_;
  FILE* out_;
  FILE* err_;
  bool failed_ = false;
  bool unusable_ = false;
};

/// Conversions between script values and engine values.
dq::Value toEngineValue(const Value& v);
Value toScriptValue(const dq::Value& v);
/// Compares `got` with `want` by `op` (numbers numerically, vectors per component).
bool compareValues(const Value& got, Op op, const Value& want, double tolerance);

}  // namespace dq::host
