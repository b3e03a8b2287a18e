// The level's texts (the hint, the briefing, the pause and result panels, the parking bar) never
// sit over each other or over the HUD (health, timer, kills, radar, buttons, on-screen controls),
// nor the HUD's pieces over each other, on a 16:9, a 4:3 and a 20:9 screen, in every level: the
// real GamePlay scene laid out headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"
#include "game/level/pt07_game_play.h"
#include "game/level/timer.h"
#include "tests/app/game_host/screen_layout.h"

namespace dq::host {
namespace {

constexpr const char* kTextGroups[] = {"Hint", "StoryPanel", "PausePanel", "GameOverPanel", "TimeOverPanel",
                                       "LevelCompletePanel", "ParkingBar"};
constexpr const char* kHudGroups[] = {"Hud", "Radar", "Controls", "RideUI", "FlyUI"};

// The group an element belongs to: the level's hint canvas, or the child of /Canvas it sits in.
std::string groupOf(const GameObject& o) {
  for (const GameObject* at = &o; at; at = at->parent())
    if (at->name() == "Hint") return "Hint";
  return canvasChildOf(o);
}

class LevelLayout : public ScreenLayoutTest {
 protected:
  void SetUp() override { open("level"); }

  void startLevel(int level) {
    host_->prefs().setInt("CurrentLevel", level);
    std::string error;
    ASSERT_TRUE(host_->loadFirstScene("GamePlay", error)) << error;
    frames(60);  // the briefing types in
  }
  // No element of one group (the hint, a panel, the HUD's corners, the controls, the parking
  // bar) crosses an element of another; `expect` names the groups that must be on screen.
  void checkApart(const std::string& state, std::vector<std::string> expect) {
    SCOPED_TRACE(state);
    expectApart(drawnBoxes(*host_, groupOf), expect, isKnown);
  }
  static bool isKnown(const std::string& group) { return isOneOf(group, kTextGroups) || isOneOf(group, kHudGroups); }

  // The hint's words all fit its box: none are cut off by the box's height.
  void checkHintFits(int level) {
    GameObject* hint = host_->world().findByPath("/Levels/Level" + std::to_string(level) + "/Hint/Text");
    ASSERT_NE(hint, nullptr);
    auto* text = hint->getComponent<Text>();
    UiFrame frame;
    ASSERT_TRUE(host_->ui().frameOf(*hint, frame));
    const float ppu = frame.pixelsPerUnit();
    TextLayoutSettings s;
    s.pixelSize = float(std::lround(float(text->fontSize) * ppu));
    const std::u32string words = decodeUtf8(text->text);
    const size_t shown = layoutText(*text->font, words, frame.size() * ppu, s).glyphs.size();
    s.verticalOverflow = VerticalOverflow::Overflow;
    EXPECT_EQ(shown, layoutText(*text->font, words, frame.size() * ppu, s).glyphs.size())
        << "the hint of level " << level << " is cut off";
  }

  // The bar a pad shows while the vehicle parks on it (in level 1 while flying in the ring), shown
  // here for its place on the screen alone.
  template <class F>
  void withParkingBar(F check) {
    GameObject* bar = host_->world().findByPath("/Canvas/ParkingBar");
    ASSERT_NE(bar, nullptr);
    bar->setActive(true);
    check();
    bar->setActive(false);
  }

};

TEST_P(LevelLayout, EveryLevelsHintClearsTheHudWhileRidingAndGoesUnderAPanel) {
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    startLevel(level);
    checkApart("briefing", {"StoryPanel", "Hud"});
    click("/Canvas/StoryPanel/StartButton");
    frames(30);
    withParkingBar([&] { checkApart("riding", {"Hint", "Hud", "Radar", "RideUI", "ParkingBar"}); });
    checkHintFits(level);
    click("/Canvas/Controls/ModeButton");
    frames(30);
    withParkingBar([&] { checkApart("flying", {"Hint", "Hud", "Radar", "FlyUI", "ParkingBar"}); });
    click("/Canvas/Controls/PauseButton");
    checkApart("paused", {"PausePanel", "Hud"});
  }
}

TEST_P(LevelLayout, ResultPanelsClearTheHintAndTheHud) {
  // Time over: the countdown runs out; the panel grows in over a second.
  startLevel(3);
  click("/Canvas/StoryPanel/StartButton");
  game::PT07GamePlay::gamePlayScript->timerScript->time = 0.2f;
  frames(100);
  checkApart("time over", {"TimeOverPanel", "Hud"});
  // Success and failure, as the level controller shows them (they grow in 2 s after the end).
  for (const char* end : {"LevelComplete", "GameOver"}) {
    startLevel(5);
    click("/Canvas/StoryPanel/StartButton");
    frames(10);
    std::string error;
    ASSERT_TRUE(host_->world().callMethod(*game::PT07GamePlay::gamePlayScript, end, {}, error)) << error;
    frames(220);
    checkApart(end, {end == std::string("GameOver") ? "GameOverPanel" : "LevelCompletePanel", "Hud"});
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelLayout,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(1600, 720)),
                         [](const auto& screen) { return std::to_string(screen.param.x) + "x" + std::to_string(screen.param.y); });

}  // namespace
}  // namespace dq::host
