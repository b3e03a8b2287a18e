/*
 * Exercises the two steps behind the data folder: resolveDataDir picks a path from an override,
 * XDG_DATA_HOME and HOME, and ensureDataDir creates it. The environment belongs to the whole
 * process, so a fixture records both variables before each test and writes them back afterwards.
 * The creation tests work inside a temporary folder and read the permission bits back with stat.
 */
#include "engine/core/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

// Sets HOME and XDG_DATA_HOME for one test and puts the old values back afterwards.
class DataDirEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      const char* v = std::getenv(name);
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) set(name, value);
  }
  // nullopt removes the variable while an empty string sets it to nothing; the case table needs
  // both states.
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // Keeps the permission, setuid, setgid and sticky bits and drops the file type. If stat fails,
  // the zeroed struct makes this return 0 after the failure is recorded.
  static unsigned mode(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  }

  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
  test::TempFolder temp_;
};

TEST_F(DataDirEnv, ResolvesOverrideThenXdgThenHome) {
  struct Case {
    std::optional<std::string> override;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"/srv/dq", "/xdg", "/home/p", "/srv/dq"},            // the override wins
      {"relative/dir", "/xdg", "/home/p", "relative/dir"},  // taken as given
      {std::nullopt, "/xdg", "/home/p", "/xdg/deepquad"},
      {"", "/xdg", "/home/p", "/xdg/deepquad"},  // an empty override is no override
      {std::nullopt, "", "/home/p", "/home/p/.local/share/deepquad"},
      {std::nullopt, "xdg/relative", "/home/p", "/home/p/.local/share/deepquad"},  // ignored
      {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/deepquad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(resolveDataDir(c.override), std::filesystem::path(c.expected));
  }
}

TEST_F(DataDirEnv, WithoutHomeStillResolvesToAnAccountFolder) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  std::filesystem::path dir = resolveDataDir(std::nullopt);
  // The path above "share" depends on the account running the test, so just the last two parts are
  // compared.
  EXPECT_EQ(dir.filename(), "deepquad");
  EXPECT_EQ(dir.parent_path().filename(), "share");
}

TEST_F(DataDirEnv, CreatesMissingFoldersWithMode0700) {
  // Under 022 a folder made with 0777 would come out as 0755, so 0700 has to be asked for. The
  // mask is process-wide, hence the restore straight after the call; an ASSERT in between could
  // skip it.
  const mode_t oldMask = umask(022);
  const auto dir = temp_ / "xdg" / "deepquad";
  std::string error;
  EXPECT_TRUE(ensureDataDir(dir, &error)) << error;
  umask(oldMask);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_EQ(mode(dir), 0700u);
  EXPECT_EQ(mode(temp_ / "xdg"), 0700u);
  // A second call finds it and is content; an existing folder keeps its own mode.
  std::filesystem::permissions(dir, std::filesystem::perms(0750));
  EXPECT_TRUE(ensureDataDir(dir, &error)) << error;
  EXPECT_EQ(mode(dir), 0750u);
  // Appending "" leaves a trailing slash, so the last path component is empty.
  EXPECT_TRUE(ensureDataDir(temp_ / "trailing" / "", &error)) << error;
  EXPECT_EQ(mode(temp_ / "trailing"), 0700u);
}

TEST_F(DataDirEnv, ReportsAFileStandingInTheWay) {
  std::ofstream(temp_ / "file").put('x');
  // The file is first the target itself, then a parent of the target; both errors must name the
  // file.
  for (const auto& dir : {temp_ / "file", temp_ / "file" / "deepquad"}) {
    std::string error;
    EXPECT_FALSE(ensureDataDir(dir, &error)) << dir;
    EXPECT_NE(error.find((temp_ / "file").string()), std::string::npos) << error;
  }
  EXPECT_FALSE(ensureDataDir("", nullptr));
}

}  // namespace
}  // namespace dq
