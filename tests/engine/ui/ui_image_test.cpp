// Images as triangles: fill geometry, sprite coordinates, colours through canvas groups and the
// batching of the drawing.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/recording_painter.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dq::test {
namespace {

using Points = std::vector<glm::vec2>;

// Draws a single image, or a small tree of them, into a painter that keeps the vertices, and
// compares positions, sprite coordinates, colours and draw calls. Settings are changed between
// draws on the same widgets, and each draw has to show the change.
class ImageTest : public UiFixture {
 protected:
  // A 200×100 image whose lower left corner is at canvas (0, 0): screen x 0..200, y 980..1080.
  UiImage* placeImage() {
    GameObject& c = canvas();
    return image(c, "Img", {0, 0}, {200, 100}).getComponent<UiImage>();
  }
  // Can be called again and again: the painter drops its old calls when a pass begins, so only the
  // latest draw is returned, in drawing order.
  Points drawnPositions() {
    ui.draw(painter);
    Points out;
    for (const Vertex2D& v : painter.vertices()) out.push_back(v.position);
    return out;
  }
  RecordingPainter painter;
};

TEST_F(ImageTest, RadialFillIsAFanFromTheBottomClockwise) {
  UiImage* img = placeImage();
  img->fillMethod = FillMethod::Radial360;
  // The image's corners, edge middles and centre in screen pixels, where y grows downwards: the
  // bottom edge is at 1080 and the top at 980.
  const glm::vec2 centre{100, 1030}, bottom{100, 1080}, bottomLeft{0, 1080}, left{0, 1030}, topLeft{0, 980},
      top{100, 980}, topRight{200, 980}, bottomRight{200, 1080};
  struct Case {
    float amount;
    Points expected;
  };
  // Each triangle is the centre, the last point on the outline and the next one. The outline has
  // to stop at every corner it passes, so a quarter takes two triangles, a half three and the full
  // turn five. An amount of zero draws none.
  const Case cases[] = {
      {0.25f, {centre, bottom, bottomLeft, centre, bottomLeft, left}},
      {0.5f, {centre, bottom, bottomLeft, centre, bottomLeft, topLeft, centre, topLeft, top}},
      {1.0f, {centre, bottom, bottomLeft, centre, bottomLeft, topLeft, centre, topLeft, topRight, centre, topRight,
              bottomRight, centre, bottomRight, bottom}},
      {0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    img->fillAmount = c.amount;
    const Points got = drawnPositions();
    // The counts must match before the points are compared, or the loop would read past the end of
    // the expected list.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-3f) << i;
      EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-3f) << i;
    }
  }
}

TEST_F(ImageTest, RadialFillOtherOriginAndDirection) {
  UiImage* img = placeImage();
  img->fillMethod = FillMethod::Radial360;
  img->fillOrigin = 2;  // top
  img->fillClockwise = false;
  // An eighth of a turn ends at the corner although the image is twice as wide as it is high. A
  // true 45 degree line from the centre would meet the top edge at x 50, so the turn is measured
  // as if the image were square.
  img->fillAmount = 0.125f;  // exactly to the top left corner
  const Points got = drawnPositions();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_NEAR(got[1].x, 100, 1e-3f);
  EXPECT_NEAR(got[1].y, 980, 1e-3f);
  EXPECT_NEAR(got[2].x, 0, 1e-3f);
  EXPECT_NEAR(got[2].y, 980, 1e-3f);
}

TEST_F(ImageTest, HorizontalFillCropsPositionsAndSpriteCoordinates) {
  UiImage* img = placeImage();
  auto tex = std::make_shared<Texture>("t", 4, 4, std::vector<uint8_t>(64, 255));
  // The sprite is the texture's right half across and its first half down: u 0.5 to 1, v 0 to 0.5.
  img->sprite = std::make_shared<Sprite>("s", tex, glm::vec4(0.5f, 0.0f, 1.0f, 0.5f));
  img->fillMethod = FillMethod::Horizontal;
  img->fillAmount = 0.25f;
  for (int origin : {0, 1}) {
    SCOPED_TRACE(origin);
    img->fillOrigin = origin;
    ui.draw(painter);
    const std::vector<Vertex2D> v = painter.vertices();
    ASSERT_EQ(v.size(), 6u);
    // Sets reduce the six vertices to the distinct edges, two in each direction.
    std::set<float> xs, us;
    for (const Vertex2D& p : v) {
      xs.insert(p.position.x);
      us.insert(p.uv.x);
      EXPECT_TRUE(p.uv.y == 0.0f || p.uv.y == 0.5f);
      EXPECT_EQ(p.uv.y == 0.0f, p.position.y == 980.0f) << "the sprite's top is the rectangle's top";
    }
    const std::set<float> wantX = origin == 0 ? std::set<float>{0, 50} : std::set<float>{150, 200};
    // A quarter of 200 pixels is 50, and a quarter of the sprite's 0.5 in u is 0.125. From the
    // left that gives 0.5 to 0.625, from the right 0.875 to 1, so the sprite is cropped rather
    // than squeezed.
    const std::set<float> wantU = origin == 0 ? std::set<float>{0.5f, 0.625f} : std::set<float>{0.875f, 1.0f};
    EXPECT_EQ(xs, wantX);
    EXPECT_EQ(us, wantU);
    EXPECT_EQ(painter.calls.front().texture, tex.get());
  }
}

TEST_F(ImageTest, CanvasGroupAlphaMultipliesDownTheTree) {
  GameObject& c = canvas();
  GameObject& outer = rect(c, "Outer", {0, 0}, {100, 100});
  outer.addComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject& inner = image(outer, "Inner", {0, 0}, {100, 100});
  inner.addComponent<CanvasGroup>()->alpha = 0.5f;
  inner.getComponent<UiImage>()->color = {1, 0.5f, 0.25f, 0.8f};
  ui.draw(painter);
  // The image's 0.8 times its own group's 0.5 times the outer 0.5 is 0.2. Groups change only the
  // alpha, not the colour.
  for (const Vertex2D& v : painter.vertices()) EXPECT_EQ(v.color, glm::vec4(1, 0.5f, 0.25f, 0.2f));

  inner.getComponent<CanvasGroup>()->ignoreParentGroups = true;
  ui.draw(painter);
  // With the outer group ignored, 0.8 times 0.5 leaves 0.4; the widget's own group still counts.
  for (const Vertex2D& v : painter.vertices()) EXPECT_EQ(v.color, glm::vec4(1, 0.5f, 0.25f, 0.4f));

  outer.getComponent<CanvasGroup>()->alpha = 0;
  // This has to be switched back, or the inner image would ignore the outer zero and still be
  // drawn.
  inner.getComponent<CanvasGroup>()->ignoreParentGroups = false;
  ui.draw(painter);
  EXPECT_TRUE(painter.calls.empty()) << "fully transparent: nothing drawn";
  // The count runs over all draws of the test, so the third pass was begun and ended even with
  // nothing in it.
  EXPECT_EQ(painter.passes, 3);
  EXPECT_TRUE(painter.ended);
}

TEST_F(ImageTest, PlainImagesAndTextShareOneBatchAndSpritesGroup) {
  GameObject& c = canvas();
  auto texA = std::make_shared<Texture>("a", 2, 2, std::vector<uint8_t>(16, 255));
  auto spriteA = std::make_shared<Sprite>("a", texA);
  // Ten buttons side by side: a plain background, a sprite icon and a label each.
  for (int i = 0; i < 10; ++i) {
    // The buttons are 150 apart and 140 wide, so they do not overlap, and drawing one's icon later
    // than another's background changes nothing on the screen.
    GameObject& b = image(c, "B" + std::to_string(i), {float(i) * 150, 0}, {140, 60});
    image(b, "Icon", {5, 5}, {50, 50}).getComponent<UiImage>()->sprite = spriteA;
    rect(b, "Label", {60, 0}, {80, 60}).addComponent<Text>()->text = "Go";
  }
  ui.draw(painter);
  // In strict tree order the texture would switch before and after each icon, giving 21 calls for
  // ten buttons. Two are possible because plain images take their white from the glyph atlas and
  // the icons share one texture.
  EXPECT_EQ(painter.drawCalls(), 2) << "the glyph atlas (backgrounds, text) and the icons' texture";
}

}  // namespace
}  // namespace dq::test
