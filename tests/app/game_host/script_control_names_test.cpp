// A script that presses or moves a control the game does not have is refused before it runs (exit
// 2), naming the line and the controls there are; the real names play as before.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/script_parser.h"
#include "app/host/script_runner.h"
#include "engine/prefs/pref_store.h"
#include "tests/app/game_host/test_data_dir.h"

namespace dq::host {
namespace {

// Gives a test a quiet host with the GamePlay scene loaded, over a data folder emptied first so
// that preferences left by an earlier run cannot decide the result.
class ScriptControlNames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = freshTestDataDir("script-control-names");
    HostOptions options;
    options.dataDir = dir_.string();
    options.contentDir = DQ_CONTENT_DIR;
    options.quiet = true;
    host_ = std::make_unique<GameHost>(options);
    std::string error;
    ASSERT_TRUE(host_->init(error)) << error;
    ASSERT_TRUE(host_->loadFirstScene("GamePlay", error)) << error;
  }
  void TearDown() override {
    // The host goes before its folder, so that it is not still using files that are being removed.
    host_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Runs `text`; `err` gets what the runner wrote to stderr.
  ScriptResult run(const std::string& text, std::string& err) {
    ParseResult parsed = parseScript(text);
    EXPECT_TRUE(parsed.ok());
    // Ordinary output gets a file of its own and is dropped, so `err` holds the error stream
    // alone.
    FILE* out = std::tmpfile();
    FILE* errFile = std::tmpfile();
    ScriptRunner runner(*host_, out, errFile);
    const ScriptResult result = runner.run(parsed.script);
    // The runner wrote through this same stream, which leaves it positioned at the end; without
    // the rewind the read below would find nothing.
    std::rewind(errFile);
    char buf[4096];
    err.clear();
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, errFile)) > 0;) err.append(buf, n);
    std::fclose(out);
    std::fclose(errFile);
    return result;
  }

  std::filesystem::path dir_;
  std::unique_ptr<GameHost> host_;
};

TEST_F(ScriptControlNames, AnUnknownButtonOrAxisMakesTheScriptUnusableBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* message;
  };
  for (const Case& c : {Case{"prefs-set int Probe 1\npress Fier1\n", "line 2: no button named \"Fier1\""},
                        Case{"prefs-set int Probe 1\nrelease fire1\n", "line 2: no button named \"fire1\""},
                        Case{"prefs-set int Probe 1\naxis \"Mouse Z\" 0.5\n", "line 2: no axis named \"Mouse Z\""},
                        Case{"prefs-set int Probe 1\naxis Fire1 1\n", "line 2: no axis named \"Fire1\""}}) {
    SCOPED_TRACE(c.script);
    std::string err;
    EXPECT_EQ(run(c.script, err), ScriptResult::Unusable);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // The expected message decides which names must be listed: "no axis named" asks for axes,
    // otherwise for buttons.
    const bool axis = std::string(c.message).find("axis") != std::string::npos;
    for (const char* real : axis ? std::vector<const char*>{"Horizontal", "Mouse X", "Vertical"}
                                 : std::vector<const char*>{"Brake", "Fire1", "Submit"})
      EXPECT_NE(err.find(real), std::string::npos) << "lists the real names: " << err;
    // The cases share one host, so a Probe stored by one of them would fail the later ones too.
    EXPECT_FALSE(host_->prefs().hasKey("Probe")) << "nothing of the script ran";
  }
}

TEST_F(ScriptControlNames, TheGamesOwnControlsPass) {
  std::string err;
  EXPECT_EQ(run("press Fire1\nrelease Fire1\npress Brake\nrelease Brake\naxis Horizontal 1\n"
                "axis \"Mouse X\" -0.5\naxis Vertical 0\npress Submit\nrelease Submit\nframes 2\n",
                err),
            ScriptResult::Passed)
      << err;
  // Passing is not enough: a complaint printed about a real control would also fail the test.
  EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace dq::host
