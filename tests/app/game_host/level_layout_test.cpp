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

namespace dq::host {
namespace {

constexpr const char* kTextGroups[] = {"Hint", "StoryPanel", "PausePanel", "GameOverPanel", "TimeOverPanel",
                                       "LevelCompletePanel", "ParkingBar"};
constexpr const char* kHudGroups[] = {"Hud", "Radar", "Controls", "RideUI", "FlyUI"};

struct Box {
  std::string path;
  std::string group;
  glm::vec2 min{0.0f}, max{0.0f};
};

std::string pathOf(const GameObject& o) {
  std::string path;
  for (const GameObject* at = &o; at; at = at->parent()) path = "/" + at->name() + path;
  return path;
}

// The group an element belongs to: the level's hint canvas, or the child of /Canvas it sits in.
std::string groupOf(const GameObject& o) {
  for (const GameObject* at = &o; at; at = at->parent()) {
    if (at->name() == "Hint") return "Hint";
    if (at->parent() && !at->parent()->parent() && at->parent()->name() == "Canvas") return at->name();
  }
  return "";
}

bool isOneOf(const std::string& group, const auto& names) {
  return std::find(std::begin(names), std::end(names), group) != std::end(names);
}

class LevelLayout : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    const glm::ivec2 screen = GetParam();
    dir_ = std::filesystem::temp_directory_path() /
           ("deepquad-layout-" + std::to_string(screen.x) + "x" + std::to_string(screen.y));
    std::filesystem::remove_all(dir_);
    HostOptions options;
    options.dataDir = dir_.string();
    options.contentDir = DQ_CONTENT_DIR;
    options.quiet = true;
    options.screen = screen;
    host_ = std::make_unique<GameHost>(options);
    std::string error;
    ASSERT_TRUE(host_->init(error)) << error;
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }

  void startLevel(int level) {
    host_->prefs().setInt("CurrentLevel", level);
    std::string error;
    ASSERT_TRUE(host_->loadFirstScene("GamePlay", error)) << error;
    frames(60);  // the briefing types in
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) host_->step();
  }
  void click(const char* path) {
    GameObject* button = host_->world().findByPath(path);
    ASSERT_NE(button, nullptr) << path;
    std::string error;
    ASSERT_TRUE(host_->click(*button, error)) << path << ": " << error;
    host_->step();
  }

  // Every element that draws something on screen, as a screen rectangle (the full-screen groups
  // that only hold others draw nothing).
  std::vector<Box> boxes() {
    std::vector<Box> out;
    for (const UiNode& n : host_->ui().layout()) {
      if (n.frame.degenerate() || n.alpha <= 0.0f) continue;
      const auto graphics = n.object->getComponents<Graphic>();
      if (std::none_of(graphics.begin(), graphics.end(), [](const Graphic* g) { return g->enabled(); })) continue;
      Box b{pathOf(*n.object), groupOf(*n.object)};
      b.min = glm::vec2(1e9f);
      b.max = glm::vec2(-1e9f);
      for (glm::vec2 corner : {n.frame.rectMin, n.frame.rectMax, glm::vec2(n.frame.rectMin.x, n.frame.rectMax.y),
                               glm::vec2(n.frame.rectMax.x, n.frame.rectMin.y)}) {
        const glm::vec2 px = n.frame.toScreenPoint(corner);
        b.min = glm::min(b.min, px);
        b.max = glm::max(b.max, px);
      }
      if (b.max.x - b.min.x >= 1.0f && b.max.y - b.min.y >= 1.0f) out.push_back(b);
    }
    return out;
  }

  // No element of one group (the hint, a panel, the HUD's corners, the controls, the parking
  // bar) crosses an element of another; `expect` names the groups that must be on screen.
  void checkApart(const std::string& state, std::vector<std::string> expect) {
    SCOPED_TRACE(state);
    const std::vector<Box> all = boxes();
    for (const std::string& g : expect)
      EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Box& b) { return b.group == g; }))
          << g << " is not on screen";
    for (size_t i = 0; i < all.size(); ++i) {
      const Box& a = all[i];
      for (size_t j = i + 1; j < all.size(); ++j) {
        const Box& b = all[j];
        if (b.group == a.group || !isKnown(a.group) || !isKnown(b.group)) continue;
        const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
        EXPECT_FALSE(hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f)
            << a.path << " (" << a.min.x << "," << a.min.y << ")-(" << a.max.x << "," << a.max.y << ") and "
            << b.path << " (" << b.min.x << "," << b.min.y << ")-(" << b.max.x << "," << b.max.y << ") cross";
      }
    }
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

  std::filesystem::path dir_;
  std::unique_ptr<GameHost> host_;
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
