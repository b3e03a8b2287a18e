// Immediate-mode labels from onGUI steps: their rectangle and font size, their place after the
// widgets, and how long they stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/scene/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/gui.h"
#include "tests/engine/ui/recording_painter.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dq::test {
namespace {

// A frame-rate read-out as the game draws one: a strip at the top whose height and font size
// follow the screen's height.
class Readout : public Component {
 public:
  std::string text = "16.7 ms (60 fps)";
  bool show = true;
  void onGUI() override {
    if (!show) return;
    const glm::ivec2 s = world().screenSize();
    GuiStyle style;
    style.fontSize = 2 * s.y / 20;
    style.color = {1, 1, 1, 1};
    style.alignment = TextAnchor::UpperLeft;
    Gui::label(world(), {0, 0, float(s.x), float(2 * s.y / 100)}, text, style);
  }
};

class GuiLabelTest : public UiFixture {
 protected:
  GuiLabelTest() {
    std::string error;
    std::ifstream in(contentFonts() / "DejaVuSans.ttf", std::ios::binary);
    ui.setDefaultFont(Font::fromTrueType(
        "DejaVuSans", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, error));
  }
  RecordingPainter painter;
};

TEST_F(GuiLabelTest, ReadoutOnA1080PixelScreen) {
  Readout* r = world.createGameObject("Fps").addComponent<Readout>();
  world.step(0.016);
  ASSERT_EQ(ui.labels().size(), 1u);
  const UiSystem::Label& l = ui.labels()[0];
  EXPECT_EQ(l.rect.x, 0);
  EXPECT_EQ(l.rect.y, 0);
  EXPECT_EQ(l.rect.width, 1920);
  EXPECT_EQ(l.rect.height, 21);
  EXPECT_EQ(l.style.fontSize, 108);
  EXPECT_EQ(l.text, r->text);

  ui.draw(painter);
  const std::vector<Vertex2D> v = painter.vertices();
  ASSERT_FALSE(v.empty());
  float top = 1e9f, bottom = -1e9f, left = 1e9f;
  for (const Vertex2D& p : v) {
    top = std::min(top, p.position.y);
    bottom = std::max(bottom, p.position.y);
    left = std::min(left, p.position.x);
    EXPECT_EQ(p.color, glm::vec4(1));
  }
  // The baseline sits an ascent (0.93 em) down; parentheses reach 0.76 em above it, 'p' 0.21 em below.
  EXPECT_NEAR(top, 100 - 0.76f * 108, 3);
  EXPECT_NEAR(bottom, 100 + 0.21f * 108, 3);
  EXPECT_GT(bottom, 21.0f) << "text taller than the rectangle overflows downward";
  EXPECT_LT(left, 12.0f);
}

TEST_F(GuiLabelTest, LabelsDrawAfterEveryWidgetAndLastOneFrame) {
  GameObject& c = canvas();
  image(c, "Cover", {0, 0}, {1920, 1080});
  Readout* r = world.createGameObject("Fps").addComponent<Readout>();
  world.step(0.016);
  ui.draw(painter);
  const std::vector<Vertex2D> v = painter.vertices();
  ASSERT_GT(v.size(), 6u);
  EXPECT_EQ(v[0].position, glm::vec2(0, 1080)) << "the cover comes first";
  const size_t withLabel = v.size();

  r->show = false;
  world.step(0.016);  // no label this frame: last frame's is still drawn by a pass in this frame
  ui.draw(painter);
  EXPECT_EQ(painter.vertices().size(), withLabel);
  world.step(0.016);
  ui.draw(painter);
  EXPECT_EQ(painter.vertices().size(), 6u) << "two frames on, only the cover";
}

TEST(GuiLabel, DoesNothingWithoutAnInterface) {
  World world;
  Gui::label(world, {0, 0, 10, 10}, "ignored");
  SUCCEED();
}

}  // namespace
}  // namespace dq::test
