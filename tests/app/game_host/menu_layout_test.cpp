// The home screen reads on a 16:9, a 4:3 and a 20:9 screen: the menu and each of its dialogs keep
// every button whole on the screen, apart from the others that can be pressed with it, and every
// text inside its box (none cut off): the real MainMenu scene laid out headless.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"
#include "tests/app/game_host/screen_layout.h"

namespace dq::host {
namespace {

struct Rect {
  glm::vec2 min{1e9f}, max{-1e9f};
};

Rect onScreen(const UiFrame& f) {
  Rect r;
  for (glm::vec2 c : {f.rectMin, f.rectMax, glm::vec2(f.rectMin.x, f.rectMax.y), glm::vec2(f.rectMax.x, f.rectMin.y)}) {
    r.min = glm::min(r.min, f.toScreenPoint(c));
    r.max = glm::max(r.max, f.toScreenPoint(c));
  }
  return r;
}

class MenuLayout : public ScreenLayoutTest {
 protected:
  void SetUp() override {
    open("menu", "MainMenu");
    screen_ = GetParam();
  }
  /// A tap, then the exit dialog's second of growing in.
  void tap(const std::string& path) { click(path, 70); }

  // What the player can press now: whole on the screen and not over each other; their texts and
  // every other text shown fit their boxes.
  void check(const std::string& state, size_t expectButtons) {
    SCOPED_TRACE(state);
    auto* nav = host_->world().findObjectOfType<FocusNavigator>();
    ASSERT_NE(nav, nullptr);
    const std::vector<Button*> buttons = nav->reachable();
    EXPECT_EQ(buttons.size(), expectButtons);
    std::vector<Rect> rects;
    for (Button* b : buttons) {
      UiFrame f;
      ASSERT_TRUE(host_->ui().frameOf(b->gameObject(), f));
      const Rect r = onScreen(f);
      EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen_.x && r.max.y <= screen_.y)
          << b->gameObject().path() << " leaves the screen";
      // A finger's worth: at least 7 mm on a 160 dpi phone of this height.
      EXPECT_GE(std::min(r.max.x - r.min.x, r.max.y - r.min.y), 0.055f * float(screen_.y)) << b->gameObject().path();
      for (size_t i = 0; i < rects.size(); ++i) {
        const glm::vec2 lo = glm::max(r.min, rects[i].min), hi = glm::min(r.max, rects[i].max);
        EXPECT_FALSE(hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f)
            << b->gameObject().path() << " and " << buttons[i]->gameObject().path() << " cross";
      }
      rects.push_back(r);
    }
    for (Text* text : host_->world().findObjectsOfType<Text>()) {
      if (!text->enabled() || text->text.empty()) continue;
      UiFrame f;
      if (!host_->ui().frameOf(text->gameObject(), f) || f.degenerate()) continue;
      const float ppu = f.pixelsPerUnit();
      TextLayoutSettings s;
      s.pixelSize = float(std::lround(float(text->fontSize) * ppu));
      const std::u32string words = decodeUtf8(text->text);
      const auto& font = text->font ? *text->font : *host_->ui().defaultFont();
      const size_t shown = layoutText(font, words, f.size() * ppu, s).glyphs.size();
      s.verticalOverflow = VerticalOverflow::Overflow;
      EXPECT_EQ(shown, layoutText(font, words, f.size() * ppu, s).glyphs.size())
          << text->gameObject().path() << " is cut off";
    }
  }

  glm::ivec2 screen_{0};
};

TEST_P(MenuLayout, TheMenuAndEachDialogReadWell) {
  check("menu", 7);  // six buttons and the promotion icon
  tap("/Canvas/Buttons/QuitButton");
  check("exit dialog", 3);
  tap("/Canvas/ExitPanel/Box/No");
  tap("/Canvas/Buttons/RateButton");
  tap("/Canvas/RatePanel/Box/Stars/Star2");
  check("rating, two stars", 6);
  tap("/Canvas/RatePanel/Box/Stars/Star5");
  check("rating, five stars", 7);
  tap("/Canvas/RatePanel/Box/Close");
  tap("/Canvas/Buttons/MoreButton");
  check("more apps", 2);
  tap("/Canvas/MoreAppsPanel/Box/Cancel");
  tap("/Canvas/Buttons/PrivacyButton");
  check("privacy", 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(1600, 720)),
                         [](const auto& screen) { return std::to_string(screen.param.x) + "x" + std::to_string(screen.param.y); });

}  // namespace
}  // namespace dq::host
