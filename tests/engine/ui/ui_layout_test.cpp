// Layout: canvas scaling for screens of many shapes, anchors, the transform kept in step, and
// elements without area.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/ui_frame.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dq::test {
namespace {

// Checks canvas scale, element placement and layout order against figures worked out by hand.
// Where placement is tested, a test builds a small canvas, changes the screen, a transform or a
// setting, and then asks frameOf for the element's frame again. The frame's rectangle is in the
// element's own units with y up, and toScreenPoint turns it into pixels with y down, which this
// struct holds. The order tests read the whole list from layout instead.
struct ScreenRect {
  glm::vec2 min, max;  // pixels, y down
};

// Flipping y makes the lower left corner the one with the larger screen y, so the corners are
// sorted again per axis. Two opposite corners describe the element's box only while it is not
// turned at an angle.
ScreenRect screenRect(const UiFrame& f) {
  const glm::vec2 a = f.toScreenPoint(f.rectMin), b = f.toScreenPoint(f.rectMax);
  return {glm::min(a, b), glm::max(a, b)};
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, CornerButtonStaysInItsCornerOnEveryAspectRatio) {
  GameObject& c = world.createGameObject("Canvas");
  Canvas* canvas = c.addComponent<Canvas>();  // 1920×1080 reference, match 0.5
  GameObject& b = world.createGameObject("Pause", &c);
  UiRect* r = b.addComponent<UiRect>();
  // Both anchors and the pivot sit in the upper right corner, so the anchored position below is
  // the gap from that corner: 20 units in and 20 down.
  r->setAnchors({1, 1}, {1, 1}, {1, 1});
  r->sizeDelta = {160, 80};
  r->setAnchoredPosition({-20, -20});
  GameObject& panel = world.createGameObject("Panel", &c);
  UiRect* p = panel.addComponent<UiRect>();
  p->setAnchors({0, 0}, {1, 1}, {0.5f, 0.5f});
  // With anchors stretched over the canvas, sizeDelta is added to the canvas size: -20 with a
  // centred pivot leaves a 10 unit margin on each side.
  p->sizeDelta = {-20, -20};

  const glm::ivec2 screens[] = {{1920, 1080}, {1280, 720}, {2400, 1080}, {2048, 1536}, {1080, 1920}, {800, 600}};
  for (glm::ivec2 screen : screens) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    world.setScreenSize(screen);
    // A match of 0.5 gives the geometric mean of the width and height ratios. For 2400x1080 that
    // is sqrt(1.25 * 1), about 1.118, so the 20 unit gap becomes about 22.4 pixels.
    const float s = std::sqrt(float(screen.x) / 1920.0f * float(screen.y) / 1080.0f);
    EXPECT_NEAR(canvasScale(*canvas, screen), s, 1e-4f);
    UiFrame f;
    ASSERT_TRUE(ui.frameOf(b, f));
    const ScreenRect sr = screenRect(f);
    EXPECT_NEAR(sr.max.x, float(screen.x) - 20 * s, 0.01f);
    EXPECT_NEAR(sr.min.y, 20 * s, 0.01f);
    EXPECT_NEAR(sr.max.x - sr.min.x, 160 * s, 0.01f);
    EXPECT_NEAR(sr.max.y - sr.min.y, 80 * s, 0.01f);
    ASSERT_TRUE(ui.frameOf(panel, f));
    const ScreenRect pr = screenRect(f);
    EXPECT_NEAR(pr.min.x, 10 * s, 0.01f);
    EXPECT_NEAR(pr.min.y, 10 * s, 0.01f);
    EXPECT_NEAR(pr.max.x, float(screen.x) - 10 * s, 0.01f);
    EXPECT_NEAR(pr.max.y, float(screen.y) - 10 * s, 0.01f);
  }
}

TEST_F(LayoutTest, MatchFactorPicksWidthOrHeight) {
  GameObject& c = world.createGameObject("Canvas");
  Canvas* canvas = c.addComponent<Canvas>();
  canvas->matchWidthOrHeight = 0;
  // Match 0 uses the width alone, 960 / 1920 = 0.5; match 1 below uses the height alone, 1080 /
  // 1080 = 1.
  EXPECT_FLOAT_EQ(canvasScale(*canvas, {960, 1080}), 0.5f);
  canvas->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvasScale(*canvas, {960, 1080}), 1.0f);
  canvas->scaleWithScreenSize = false;
  canvas->scaleFactor = 2;
  EXPECT_FLOAT_EQ(canvasScale(*canvas, {960, 1080}), 2.0f);
}

TEST_F(LayoutTest, MovingTheTransformMovesTheElement) {
  GameObject& c = canvas();
  GameObject& panel = rect(c, "Panel", {100, 100}, {200, 100});
  UiFrame f;
  ASSERT_TRUE(ui.frameOf(panel, f));
  // Canvas pivot is the screen's middle; the panel's pivot (its lower left) is at (100, 100).
  EXPECT_EQ(panel.transform().localPosition(), glm::vec3(100 - 960, 100 - 540, 0));
  // The panel's top is 100 + 100 = 200 units above the bottom edge, which is the smaller y on
  // screen.
  EXPECT_EQ(screenRect(f).min, glm::vec2(100, 1080 - 200));

  // What a tween does: write the local position. The anchored position follows.
  panel.transform().setLocalPosition({100 - 960, 682, 0});
  ASSERT_TRUE(ui.frameOf(panel, f));
  EXPECT_EQ(panel.getComponent<UiRect>()->anchoredPosition(), glm::vec2(100, 682 + 540));
  // The lower edge is 1222 units up, so its screen y is 1080 - 1222 = -142: the panel has moved
  // out above the screen.
  EXPECT_EQ(screenRect(f).max.y, 540 - 682.0f);

  // A resize keeps the anchored position, not the local one.
  world.setScreenSize({960, 540});
  panel.getComponent<UiRect>()->setAnchoredPosition({100, 100});
  // With the reference equal to the new screen the scale stays 1, and half the canvas is now 480
  // by 270. The same anchored position therefore gives a local position of (-380, -170).
  c.getComponent<Canvas>()->referenceResolution = {960, 540};
  ASSERT_TRUE(ui.frameOf(panel, f));
  EXPECT_EQ(panel.transform().localPosition(), glm::vec3(100 - 480, 100 - 270, 0));
}

TEST_F(LayoutTest, ScaleAndRotationActAboutThePivotOnTheSubtree) {
  GameObject& c = canvas();
  GameObject& parent = world.createGameObject("Parent", &c);
  UiRect* pr = parent.addComponent<UiRect>();
  pr->sizeDelta = {200, 200};  // centred on the screen, pivot in its middle
  GameObject& child = world.createGameObject("Child", &parent);
  UiRect* cr = child.addComponent<UiRect>();
  // The child's pivot sits on the parent's upper right corner, 100 units right of and above the
  // parent's pivot. Both changes to the parent below must carry it along.
  cr->setAnchors({1, 1}, {1, 1}, {0.5f, 0.5f});
  cr->sizeDelta = {20, 20};

  UiFrame f;
  ASSERT_TRUE(ui.frameOf(child, f));
  EXPECT_EQ(f.toScreenPoint({0, 0}), glm::vec2(960 + 100, 540 - 100));
  parent.transform().setLocalScale({0.5f, 0.5f, 1});
  ASSERT_TRUE(ui.frameOf(child, f));
  EXPECT_EQ(f.toScreenPoint({0, 0}), glm::vec2(960 + 50, 540 - 50));
  EXPECT_FLOAT_EQ(f.pixelsPerUnit(), 0.5f);
  parent.transform().setLocalScale({1, 1, 1});
  parent.transform().setLocalEulerAngles({0, 0, 90});  // counter-clockwise on screen
  ASSERT_TRUE(ui.frameOf(child, f));
  // A quarter turn takes the offset (100, 100) to (-100, 100), so the child ends up left of the
  // middle and still above it. The rotation is not exact in floats, hence the tolerance.
  const glm::vec2 p = f.toScreenPoint({0, 0});
  EXPECT_NEAR(p.x, 960 - 100, 1e-3f);
  EXPECT_NEAR(p.y, 540 - 100, 1e-3f);
}

TEST_F(LayoutTest, ZeroScaleAndHiddenElementsLeaveTheLayout) {
  GameObject& c = canvas();
  GameObject& shown = image(c, "Shown", {0, 0}, {10, 10});
  GameObject& flat = image(c, "Flat", {0, 0}, {10, 10});
  GameObject& underFlat = image(flat, "UnderFlat", {0, 0}, {10, 10});
  GameObject& hidden = image(c, "Hidden", {0, 0}, {10, 10});
  flat.transform().setLocalScale({0, 0, 0});
  hidden.setActive(false);
  std::vector<GameObject*> laid;
  for (const UiNode& n : ui.layout()) laid.push_back(n.object);
  // The flat element takes its child out of the list with it, although the child's own scale is
  // untouched.
  EXPECT_EQ(laid, (std::vector<GameObject*>{&c, &shown}));
  UiFrame f;
  // Being left out of the list does not make frameOf fail: it still returns true, and the caller
  // has to ask degenerate() to learn that the frame has no area.
  ASSERT_TRUE(ui.frameOf(underFlat, f));
  EXPECT_TRUE(f.degenerate());
}

TEST_F(LayoutTest, CanvasesComeInSortOrderThenSceneOrder) {
  GameObject& top = canvas("Top", 5);
  GameObject& a = canvas("A", 0);
  GameObject& b = canvas("B", 0);
  GameObject& nested = world.createGameObject("Nested", &a);
  nested.addComponent<Canvas>()->sortOrder = 99;  // below another canvas: an ordinary element
  std::vector<GameObject*> roots;
  for (const UiNode& n : ui.layout()) roots.push_back(n.object);
  // Top was created first but comes last because of its order 5. A and B tie at 0 and keep their
  // creation order, and the nested canvas follows its parent despite its 99.
  EXPECT_EQ(roots, (std::vector<GameObject*>{&a, &nested, &b, &top}));
}

}  // namespace
}  // namespace dq::test
