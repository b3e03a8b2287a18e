// Feeds arbitrary bytes to the automation script parser. Besides "no crash, no hang", it checks
// that every REF the parser accepts reads back the same after formatRef, and that formatting a
// parsed value never fails.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/host/script_parser.h"
#include "app/host/script_tokenizer.h"

namespace {

using namespace dq::host;

void checkRef(const Ref& ref) {
  std::string error;
  const std::optional<Ref> again = parseRef(formatRef(ref), &error);
  if (!again || !(*again == ref)) __builtin_trap();
}

void checkArg(const Arg& arg) {
  if (const Ref* ref = std::get_if<Ref>(&arg)) {
    checkRef(*ref);
  } else {
    (void)formatValue(std::get<Value>(arg));
  }
}

void checkCommand(const Command& command) {
  if (command.line <= 0 || command.text.empty()) __builtin_trap();
  if (const Condition* c = std::get_if<Condition>(&command.payload)) {
    if (c->query.kind == QueryKind::Ref) checkRef(c->query.ref);
    (void)formatFailLine(command.line, *c, c->value);
  } else if (const Query* q = std::get_if<Query>(&command.payload)) {
    if (q->kind == QueryKind::Ref) checkRef(q->ref);
  } else if (const Call* call = std::get_if<Call>(&command.payload)) {
    checkRef(call->ref);
    for (const Arg& arg : call->args) checkArg(arg);
  } else if (const Set* set = std::get_if<Set>(&command.payload)) {
    checkRef(set->ref);
    checkArg(set->value);
  } else if (const Ref* ref = std::get_if<Ref>(&command.payload)) {
    checkRef(*ref);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParseResult result = parseScript(text);
  for (const Command& command : result.script) checkCommand(command);
  for (const ParseError& error : result.errors) {
    if (error.line <= 0 || error.message.empty()) __builtin_trap();
  }
  // The same bytes as one REF word exercise the REF grammar without a command around it.
  if (const std::optional<Ref> ref = parseRef(text)) checkRef(*ref);
  return 0;
}
