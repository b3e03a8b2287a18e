// The table of script commands: the reference lists exactly its commands, and the parser reads
// every one of them through it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/host/script_parser.h"

namespace dq::host {
namespace {

// The command words of the rows of the reference's "## Commands" table: "| `load SCENE` | ...".
std::set<std::string> documentedCommands() {
  std::ifstream file(std::string(DQ_DOCS_DIR) + "/automation.md");
  EXPECT_TRUE(file) << "cannot read docs/automation.md";
  std::set<std::string> names;
  const std::regex row(R"(^\| `([a-z][a-z-]*)[ `])");
  bool inCommands = false;
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("## ", 0) == 0) inCommands = line == "## Commands";
    std::smatch m;
    if (inCommands && std::regex_search(line, m, row)) names.insert(m[1]);
  }
  return names;
}

TEST(ScriptCommandTableTest, TheReferenceDocumentsExactlyTheTablesCommands) {
  std::set<std::string> inTable;
  for (const CommandSpec& spec : commandTable()) inTable.insert(std::string(spec.name));
  const std::set<std::string> documented = documentedCommands();
  for (const std::string& name : inTable)
    EXPECT_TRUE(documented.count(name)) << "'" << name << "' is a command but docs/automation.md does not list it";
  for (const std::string& name : documented)
    EXPECT_TRUE(inTable.count(name)) << "docs/automation.md lists '" << name << "', which is no command";
  EXPECT_EQ(inTable.size(), kCommandCount) << "two entries share a command word";
}

TEST(ScriptCommandTableTest, EveryEntryIsFoundByItsWordAndNamesItsKind) {
  for (const CommandSpec& spec : commandTable()) {
    EXPECT_EQ(commandName(spec.kind), spec.name);
    // The word alone is a known command: either it takes no arguments, or the error is its usage.
    const ParseResult result = parseScript(std::string(spec.name));
    if (spec.usage.empty()) {
      ASSERT_TRUE(result.ok()) << spec.name;
      EXPECT_EQ(result.script.front().kind, spec.kind);
    } else {
      ASSERT_EQ(result.errors.size(), 1u) << spec.name;
      EXPECT_EQ(result.errors.front().message, std::string(spec.name) + " needs " + std::string(spec.usage));
    }
  }
}

}  // namespace
}  // namespace dq::host
