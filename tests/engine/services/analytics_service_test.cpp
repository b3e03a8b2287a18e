// The analytics service: events in memory, one JSON line each in the file, time stamps.
#include "engine/services/analytics_service.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

// Sends events to the service and checks the two places they reach: the list in memory and, while
// a file is open, a line of JSON in that file. Files are read back whole and split into lines, so
// a test can count them as well as parse them. The stamp comes from the time passed to send, or
// from a clock the test has set, which takes precedence.
std::vector<std::string> fileLines(const std::filesystem::path& p) {
  std::istringstream in(test::readBytes(p));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class AnalyticsServiceTest : public ::testing::Test {
 protected:
  // The service is reset on both sides of a test. The folder is declared after it and so is
  // destroyed first, which means TearDown resets the service while the folder still exists.
  void SetUp() override { service.reset(); }
  void TearDown() override { service.reset(); }
  AnalyticsService service;
  test::TempFolder folder;
};

TEST_F(AnalyticsServiceTest, CountsLastAndEventsInMemoryOnly) {
  EXPECT_EQ(service.last(), nullptr);
  service.send("a");
  service.send("b b");
  service.send("a");
  EXPECT_EQ(service.count("a"), 2);
  EXPECT_EQ(service.count("b b"), 1);
  EXPECT_EQ(service.count("b_b"), 0) << "names are kept exactly as sent";
  ASSERT_NE(service.last(), nullptr);
  EXPECT_EQ(service.last()->name, "a");
  ASSERT_EQ(service.events().size(), 3u);
  EXPECT_EQ(service.events()[1].name, "b b");
  EXPECT_TRUE(service.file().empty());
  service.reset();
  EXPECT_EQ(service.count("a"), 0);
  EXPECT_TRUE(service.events().empty());
}

TEST_F(AnalyticsServiceTest, EveryEventIsOneJsonLineWithTimeThenName) {
  const auto file = folder / AnalyticsService::kFileName;
  ASSERT_TRUE(service.open(file));
  double clock = 1.25;
  // The clock is captured by reference, so adding 0.5 after each send moves the next stamp: 1.25,
  // 1.75, 2.25 and so on.
  service.setClock([&] { return clock; });
  // Names that break naive string building: quotes, backslash, a newline, control and non-ASCII
  // characters, and bytes that are not UTF-8.
  const std::vector<std::string> names = {
      "level_started_Play _",        "say \"hi\"",  "back\\slash",  "two\nlines",
      std::string("tab\tnul\0x", 9), "caf\xc3\xa9", "bad \xff byte"};
  for (const auto& n : names) {
    service.send(n);
    clock += 0.5;
  }
  const auto lines = fileLines(file);
  // Equal counts also prove that the newline inside "two\nlines" was escaped. Written raw, it
  // would split that event and give eight lines for seven names.
  ASSERT_EQ(lines.size(), names.size());
  EXPECT_EQ(lines[0], R"({"t": 1.25, "name": "level_started_Play _"})");
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    // The ordered parser keeps the keys as they stand in the file, so begin() is the first one
    // written. The plain json type sorts its keys and would put "name" before "t".
    const auto j = nlohmann::ordered_json::parse(lines[i]);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j.begin().key(), "t");
    EXPECT_DOUBLE_EQ(j["t"].get<double>(), 1.25 + 0.5 * double(i));
    // The last name is skipped because its invalid byte is replaced in the file; it is compared
    // separately below. The name with a NUL inside was built with a length of 9, so the comparison
    // covers the character after the NUL too.
    if (i + 1 < lines.size()) {
      EXPECT_EQ(j["name"].get<std::string>(), names[i]);
    }
  }
  EXPECT_EQ(nlohmann::json::parse(lines.back())["name"].get<std::string>(), "bad \xef\xbf\xbd byte")
      << "a byte that is not UTF-8 is written as U+FFFD";
  EXPECT_EQ(service.events().back().name, names.back()) << "memory keeps the name as sent";
}

TEST_F(AnalyticsServiceTest, ReopeningAppendsAndClosingKeepsRecordingInMemory) {
  const auto file = folder / AnalyticsService::kFileName;
  ASSERT_TRUE(service.open(file));
  service.send("first");
  service.close();
  service.send("unwritten");
  ASSERT_TRUE(service.open(file));
  service.send("second");
  service.close();
  const auto lines = fileLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"first\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"second\""), std::string::npos);
  // Three events against two lines: the one sent while the file was closed is kept in memory and
  // is not written on reopening.
  EXPECT_EQ(service.events().size(), 3u);
}

TEST_F(AnalyticsServiceTest, UnopenableFileLogsOneWarningAndRecordsInMemory) {
  LogCapture cap;
  // The parent folder does not exist, and open must fail rather than create it.
  const auto file = folder / "missing-folder" / AnalyticsService::kFileName;
  EXPECT_FALSE(service.open(file));
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(cap.contains(file.string()));
  service.send("kept");
  EXPECT_EQ(service.count("kept"), 1);
  EXPECT_TRUE(service.file().empty());
}

TEST_F(AnalyticsServiceTest, StampsTheTimeItIsGivenUnlessATestClockIsSet) {
  World world;
  world.setTimeScale(0.0f);  // game time stands still; the stamp is real time
  world.step(0.5);
  world.step(0.25);
  // With the time scale at 0, the real time is still 0.5 + 0.25 = 0.75.
  service.send("x", world.time().realtimeSinceStartup);
  EXPECT_DOUBLE_EQ(service.last()->t, 0.75);
  service.setClock([] { return 9.0; });
  service.send("y", 0.75);
  EXPECT_DOUBLE_EQ(service.last()->t, 9.0) << "a test's clock wins";
}

}  // namespace
}  // namespace dq
