// The URL opener: one argument, no shell, no zombie; only addresses we open.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/platform/url_opener.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

namespace fs = std::filesystem;

// Runs the opener against a small shell script in a temporary folder, which records the arguments
// it was started with, so no browser is needed.
class DesktopUrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("dq_url_opener_" + std::to_string(getpid()));
    fs::create_directories(dir);
    program = dir / "fake-xdg-open";
    out = dir / "args.txt";
    // Writes its argument count, then each argument on a line of its own.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << ".tmp'\nmv '"
                           << out.string() << ".tmp' '" << out.string() << "'\n";
    // A newly written file is not executable. The temporary stream has already closed, so the
    // script is complete on disk.
    fs::permissions(program, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Waits up to 2 seconds (400 times 5 ms). The script renames its finished output into place, so
  // once the file exists it is whole. After a timeout the result is empty and the caller's
  // comparison fails.
  std::string waitForArgs() {
    for (int i = 0; i < 400 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir, program, out;
};

TEST_F(DesktopUrlOpenerTest, HandsTheAddressOverAsOneArgumentWithoutAShellAndReapsTheChild) {
  DesktopUrlOpener opener(program.string());
  // A shell would run the $(...) and split at ; and &.
  const std::string address = "https://example.org/p?a=1&b=$(touch%20x);c='d'|e";
  ASSERT_TRUE(opener.open(address));
  EXPECT_EQ(waitForArgs(), "1\n" + address + "\n");
  EXPECT_FALSE(fs::exists(dir / "x"));
  // Reaped: a zombie would still answer kill(pid, 0).
  const pid_t child = opener.lastChild();
  // Must stop here on 0 or less, since kill would then address a process group instead of one
  // child.
  ASSERT_GT(child, 0);
  bool gone = false;
  for (int i = 0; i < 400 && !gone; ++i) {
    // Signal 0 only probes. ESRCH means that no such process exists, while another error such as
    // EPERM would mean it does.
    gone = kill(child, 0) != 0 && errno == ESRCH;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(gone) << "the child was left unreaped";
}

TEST_F(DesktopUrlOpenerTest, RefusesWhatIsNotAnAddressAndAMissingProgram) {
  DesktopUrlOpener opener(program.string());
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://a b", "https://a\nb",
                          "--help", "-https://x"}) {
    EXPECT_FALSE(opener.open(bad)) << bad;
  }
  // One opener took all the refused addresses, so a single look at the end covers the whole loop.
  EXPECT_EQ(opener.lastChild(), 0) << "nothing was started";
  DesktopUrlOpener missing((dir / "no-such-program").string());
  // The address is acceptable here, which leaves the missing program as the reason to fail.
  EXPECT_FALSE(missing.open("https://example.org/"));
}

TEST(UrlOpener, AWorldRecordsUntilTheHostProvidesItsOpener) {
  World world;
  UrlOpener& kept = urlOpenerOf(world);
  EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(&kept), nullptr) << "without the host's: a recorder";
  EXPECT_EQ(&urlOpenerOf(world), &kept) << "the same recorder from then on";
  RecordingUrlOpener recorder;
  world.provide<UrlOpener>(&recorder);
  EXPECT_TRUE(urlOpenerOf(world).open("market://details?id=x"));
  EXPECT_EQ(recorder.opened, std::vector<std::string>{"market://details?id=x"});
  // `recorder` is declared after `world` and is destroyed first, so it is withdrawn while both
  // still exist.
  world.withdraw<UrlOpener>(&recorder);
  EXPECT_NE(&urlOpenerOf(world), &recorder);
}

}  // namespace
}  // namespace dq
