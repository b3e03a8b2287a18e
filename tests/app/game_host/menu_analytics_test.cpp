// What the home screen's buttons leave in the data folder's analytics.jsonl, in order, when a
// player goes through every dialog by tapping: the real MainMenu scene through the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "engine/scene/game_object.h"
#include "engine/services/analytics_service.h"

namespace dq::host {
namespace {

TEST(MenuAnalytics, EveryButtonsEventReachesTheFileInOrder) {
  const auto dir = std::filesystem::temp_directory_path() / "deepquad-menu-analytics";
  // The folder's name is fixed, so a file left by an interrupted run would put its old events
  // ahead of these.
  std::filesystem::remove_all(dir);
  {
    // The host lives only in this block, so it is destroyed before the file is read below.
    HostOptions options;
    options.dataDir = dir.string();
    options.contentDir = DQ_CONTENT_DIR;
    options.quiet = true;
    GameHost host(options);
    std::string error;
    ASSERT_TRUE(host.init(error)) << error;
    ASSERT_TRUE(host.loadFirstScene("MainMenu", error)) << error;
    // A failed assertion in here leaves only this tap, not the test; the later taps still run.
    auto tap = [&](const char* path, int frames) {
      GameObject* b = host.world().findByPath(path);
      ASSERT_NE(b, nullptr) << path;
      ASSERT_TRUE(host.click(*b, error)) << path << ": " << error;
      for (int i = 0; i < frames; ++i) host.step();
    };
    host.step();
    // The exit dialog takes about a second to grow in, hence 70 frames where most taps need one.
    tap("/Canvas/Buttons/QuitButton", 70);
    tap("/Canvas/ExitPanel/Box/No", 70);
    tap("/Canvas/Buttons/RateButton", 1);
    tap("/Canvas/RatePanel/Box/Stars/Star4", 1);
    tap("/Canvas/RatePanel/Box/Submit", 1);
    tap("/Canvas/Buttons/RateButton", 1);
    tap("/Canvas/RatePanel/Box/Close", 1);
    tap("/Canvas/Buttons/MoreButton", 1);
    tap("/Canvas/MoreAppsPanel/Box/Confirm", 1);
    tap("/Canvas/Buttons/MoreButton", 1);
    tap("/Canvas/MoreAppsPanel/Box/Cancel", 1);
    tap("/Canvas/Buttons/PrivacyButton", 1);
    tap("/Canvas/PrivacyPanel/Box/Close", 1);
    tap("/Canvas/Buttons/PlayButton", 2);
  }
  std::ifstream in(dir / AnalyticsService::kFileName);
  std::vector<std::string> names;
  // Each line is parsed as a JSON object of its own; a malformed line or one without a name throws
  // and fails the test. A missing file gives an empty list, which fails the comparison.
  for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("name"));
  // Fourteen taps give twelve names: the star and both privacy taps add none, while Submit
  // accounts for two, its own and the rate dialog's cancel. Confirming More repeats the name that
  // opening it logs, so three stand in a row.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "level_started_Exit _", "level_started_Exit_No_", "level_started_Rate _",
                       "level_started_RateUs_Submit_", "level_started_OnCancel_Rate _", "level_started_Rate _",
                       "level_started_OnCancel_Rate _", "level_started_More _", "level_started_More _",
                       "level_started_More _", "level_started_On_cancel_More _", "level_started_Play _"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dq::host
