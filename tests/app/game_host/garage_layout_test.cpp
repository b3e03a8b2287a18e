// The garage's interface on a 16:9, a 4:3 and a 20:9 screen, as the player sees it while browsing,
// with each option panel slid in, on a locked bike with its message, and after an unlock: every
// element stays on the screen and no group (a panel, the lock, a message, a button) lies over
// another. The real Garage scene, laid out headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "engine/scene/game_object.h"
#include "engine/services/trusted_clock.h"
#include "tests/app/game_host/screen_layout.h"

namespace dq::host {
namespace {

class GarageLayout : public ScreenLayoutTest {
 protected:
  void SetUp() override { open("garage", "Garage"); }

  // The touch area under everything covers the screen on purpose; the loading overlay covers it
  // once the buttons are gone.
  static bool checked(const std::string& group) {
    return !group.empty() && group != "TouchArea" && group != "Loading";
  }
  void check(const std::string& state, const std::vector<std::string>& expect) {
    SCOPED_TRACE(state);
    // A panel slid out of view is wholly beyond the top edge: not seen, not checked.
    const glm::vec2 screen(GetParam());
    std::vector<Box> all;
    for (const Box& b : drawnBoxes(*host_, canvasChildOf))
      if (b.max.x > 0 && b.max.y > 0 && b.min.x < screen.x && b.min.y < screen.y) all.push_back(b);
    expectApart(all, expect, checked);
    for (const Box& b : all)
      EXPECT_TRUE(b.min.x >= -0.5f && b.min.y >= -0.5f && b.max.x <= screen.x + 0.5f && b.max.y <= screen.y + 0.5f)
          << b.path << " (" << b.min.x << "," << b.min.y << ")-(" << b.max.x << "," << b.max.y << ") leaves the screen";
  }

};

TEST_P(GarageLayout, BrowsingDressingAndTheLockMessagesStayApartOnScreen) {
  const std::vector<std::string> buttons = {"BackButton", "PaintButton", "TyresButton", "StickersButton",
                                            "LeftButton", "SelectButton", "RightButton", "UnlockButton", "Title", "BikeName"};
  check("browsing", buttons);
  for (const char* panel : {"PaintButton", "TyresButton", "StickersButton"}) {
    click(std::string("/Canvas/") + panel);
    frames(100);  // the panel slides in over half a second, the camera flies for 1.5 s
    auto expect = buttons;
    expect.push_back("Panels");
    check(panel, expect);
  }
  click("/Canvas/RightButton");
  click("/Canvas/SelectButton");
  auto locked = buttons;
  locked.insert(locked.end(), {"Lock", "Indicator", "Panels"});
  check("a locked bike with its message", locked);
}

TEST_P(GarageLayout, TheUnlockMessageStaysApartOnScreen) {
  // A day after the first visit the garage opens on the congratulation.
  host_->trustedClock().advanceHours(25);
  std::string error;
  ASSERT_TRUE(host_->loadFirstScene("Garage", error)) << error;
  frames(5);
  host_->trustedClock().setOffsetHours(0);
  check("just unlocked", {"Congrats", "BackButton", "SelectButton", "Title"});
}

INSTANTIATE_TEST_SUITE_P(Screens, GarageLayout,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(1024, 768), glm::ivec2(1600, 720)),
                         [](const auto& screen) { return std::to_string(screen.param.x) + "x" + std::to_string(screen.param.y); });

}  // namespace
}  // namespace dq::host
