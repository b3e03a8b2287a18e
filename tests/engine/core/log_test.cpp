// The log file: every line after its time, and rotated past its size with one previous file kept.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file) {
  std::istringstream in(test::readBytes(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class LogFileTest : public ::testing::Test {
 protected:
  LogFileTest() { Log::setEchoToStderr(false); }
  ~LogFileTest() override {
    Log::closeFile();
    Log::setEchoToStderr(true);
  }
  test::TempFolder dir;
  std::filesystem::path file = dir / "log.txt";
};

TEST_F(LogFileTest, LinesCarryTheirTimeAndLevel) {
  ASSERT_TRUE(Log::openFile(file.string()));
  Log::info("started");
  Log::warning("no sound");
  Log::closeFile();
  const auto lines = linesOf(file);
  ASSERT_EQ(lines.size(), 2u);
  const std::regex stamp(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )");
  EXPECT_TRUE(std::regex_search(lines[0], stamp)) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" started")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" warning: no sound")) << lines[1];
}

TEST_F(LogFileTest, PastItsSizeTheFileRotatesKeepingOnePrevious) {
  const long limit = 1000;
  const std::string line(99, 'x');  // with its time, each line is about 124 bytes
  ASSERT_TRUE(Log::openFile(file.string(), limit));
  for (int i = 10; i < 40; ++i) Log::info(line + std::to_string(i));
  Log::closeFile();
  const auto previous = dir / "log.1.txt";
  ASSERT_TRUE(std::filesystem::exists(previous)) << "the full file was kept as log.1.txt";
  EXPECT_LE(std::filesystem::file_size(file), size_t(limit));
  EXPECT_GT(std::filesystem::file_size(previous), size_t(limit)) << "rotated only once past the limit";
  EXPECT_LE(std::filesystem::file_size(previous), size_t(limit + 200));
  EXPECT_EQ(dir.entriesStartingWith("log").size(), 2u) << "only one previous file is kept";
  // Nothing lost between the two files: whole lines, the newest in log.txt and the ones just
  // before them at the end of log.1.txt.
  auto old = linesOf(previous), now = linesOf(file);
  ASSERT_FALSE(now.empty());
  ASSERT_FALSE(old.empty());
  auto number = [](const std::string& l) { return std::stoi(l.substr(l.size() - 2)); };
  EXPECT_EQ(number(now.back()), 39);
  EXPECT_EQ(number(now.front()), number(old.back()) + 1);

  // A file already past its size when a run starts is rotated before the run writes to it.
  test::writeBytes(file, std::string(size_t(limit) + 1, 'y') + "\n");
  ASSERT_TRUE(Log::openFile(file.string(), limit));
  Log::info("new run");
  Log::closeFile();
  EXPECT_EQ(linesOf(file).size(), 1u);
  EXPECT_EQ(test::readBytes(previous).substr(0, 3), "yyy");
}

TEST(LogPaths, PreviousFileKeepsTheFolderAndExtension) {
  EXPECT_EQ(Log::previousFile("/data/deepquad/log.txt"), "/data/deepquad/log.1.txt");
  EXPECT_EQ(Log::previousFile("log"), "log.1");
}

}  // namespace
}  // namespace dq
