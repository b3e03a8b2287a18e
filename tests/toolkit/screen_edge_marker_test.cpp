// Screen-edge markers: where a world point's marker goes (over it, or an arrow on the border of
// the marker area), the area kept clear of the read-outs, and the enemies' off-screen arrows.
#include "toolkit/screen_edge_marker.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/toolkit/kit_test_support.h"
#include "toolkit/offscreen_markers.h"
#include "toolkit/refreshed_lookups.h"

namespace dq::kit::test {
namespace {

// Marker placement is checked at three levels: the plain geometry of `placeOnEdge`, the marker
// area and its cached read-out rectangles, and the arrows that OffscreenMarkers draws in a running
// world. The world tests step a frame and then read the labels collected by the UiSystem, where an
// arrow is recognised by its glyph. The last test compares `drawEdgeMarker` with a plain search
// over many random layouts. Screen y grows downward throughout, so the top border has the smaller
// y.
TEST(ScreenEdgeMarkerTest, PointsAheadAreMarkedInPlaceOthersOnTheBorderTowardThem) {
  const GuiRect area{100, 200, 1000, 400};  // x 100..1100, y 200..600, centre (600, 400)
  struct Case {
    const char* what;
    glm::vec3 point;  // screen x, y, depth
    bool onScreen;
    glm::vec2 position;
    const char* arrow;
  };
  // A negative depth reverses the offset from the centre: (900, 400) lies 300 to the right, so its
  // marker goes to the left border at x = 100. Straight behind, the offset is zero and gives no
  // direction, and the bottom middle is used.
  const Case cases[] = {
      {"ahead, inside", {700, 300, 20}, true, {700, 300}, nullptr},
      {"ahead, off the right side", {2600, 400, 20}, false, {1100, 400}, "\u2192"},
      {"ahead, off the left side", {-1400, 400, 20}, false, {100, 400}, "\u2190"},
      {"ahead, above the area", {600, 50, 20}, false, {600, 200}, "\u2191"},
      {"ahead, below the screen", {600, 900, 20}, false, {600, 600}, "\u2193"},
      // (1000, -500) from the centre meets the top border first, at x = 600 + 1000 * 200 / 500.
      {"ahead, off the upper right", {1600, -100, 20}, false, {1000, 200}, "\u2197"},
      {"behind, projected to the right: it lies to the left", {900, 400, -20}, false, {100, 400}, "\u2190"},
      {"straight behind: at the bottom", {600, 400, -20}, false, {600, 600}, "\u2193"},
  };
  for (const Case& c : cases) {
    const EdgePlacement at = placeOnEdge(c.point, area);
    EXPECT_EQ(at.onScreen, c.onScreen) << c.what;
    EXPECT_NEAR(at.position.x, c.position.x, 1e-3f) << c.what;
    EXPECT_NEAR(at.position.y, c.position.y, 1e-3f) << c.what;
    // A point marked in place has no expected arrow, so its direction is left unchecked.
    if (c.arrow) {
      EXPECT_STREQ(arrowGlyph(at.direction), c.arrow) << c.what;
    }
  }
}

class EdgeMarkerWorldTest : public KitTest {
 protected:
  // The camera keeps its default place at the origin and looks along +z, so in these tests enemies
  // with negative z are behind it. `ui` uses the base fixture's world and, as a member of the
  // derived class, is destroyed before it.
  EdgeMarkerWorldTest() : ui(world) {
    world.setScreenSize({1280, 720});
    GameObject& eye = world.createGameObject("Eye");
    eye.setTag("MainCamera");
    camera = eye.addComponent<Camera>();
  }
  UiSystem ui;
  Camera* camera = nullptr;
};

TEST_F(EdgeMarkerWorldTest, TheAreaStaysBelowReadOutsAtTheTopAndIgnoresHiddenOnes) {
  GameObject& canvas = world.createGameObject("Canvas");
  // The reference resolution equals the screen size, so the sizes below can be read as screen
  // pixels.
  canvas.addComponent<Canvas>()->referenceResolution = {1280, 720};
  GameObject& radar = world.createGameObject("Radar", &canvas);
  auto* r = radar.addComponent<UiRect>();
  // Anchors count y upward, unlike the screen rectangles: {1, 1} is the top right corner, which
  // puts the radar at x 1080 to 1280 and y 0 to 200.
  r->setAnchors({1, 1}, {1, 1}, {1, 1});
  r->sizeDelta = {200, 200};  // the top right 200 pixels
  GameObject& stick = world.createGameObject("Stick", &canvas);
  auto* s = stick.addComponent<UiRect>();
  s->setAnchors({0, 0}, {0, 0}, {0, 0});
  s->sizeDelta = {300, 300};  // at the bottom: not in the way of the top band
  frames(1);
  ScreenRects rects;
  const std::vector<Ref<GameObject>> keep{&radar, &stick};
  ASSERT_EQ(rects.get(world, keep).size(), 2u);
  // The top edge is the radar's lower edge plus the margin, 200 + 10 = 210. The bottom stays at
  // 720 - 10 = 710 although the stick reaches up to y = 420, and the left edge is only the margin.
  const GuiRect area = markerArea({1280, 720}, 10.0f, rects.get(world, keep));
  EXPECT_NEAR(area.y, 210.0f, 1e-3f);
  EXPECT_NEAR(area.y + area.height, 710.0f, 1e-3f);
  EXPECT_NEAR(area.x, 10.0f, 1e-3f);
  EXPECT_TRUE(coversAny({1200, 100, 20, 20}, rects.get(world, keep)));
  EXPECT_FALSE(coversAny({600, 100, 20, 20}, rects.get(world, keep)));

  // ScreenRects keeps its list between refreshes, so hiding an element does not change the answer
  // at once. The 14 frames below let 0.28 s pass before asking again.
  radar.setActive(false);
  EXPECT_EQ(rects.get(world, keep).size(), 2u) << "kept until the next refresh";
  for (int i = 0; i < 14; ++i) frames(1);  // past the refresh interval
  ASSERT_EQ(rects.get(world, keep).size(), 1u) << "a hidden element has no rectangle";
  EXPECT_NEAR(markerArea({1280, 720}, 10.0f, rects.get(world, keep)).y, 10.0f, 1e-3f);
}

TEST_F(EdgeMarkerWorldTest, EnemiesOffScreenOrBehindGetArrowsThoseInViewOrOutOfRangeNone) {
  GameObject& player = world.createGameObject("Player");
  auto* arrows = world.createGameObject("Arrows").addComponent<OffscreenMarkers>();
  arrows->from = &player;
  arrows->range = 100.0f;
  auto enemy = [&](const char* name, glm::vec3 at) {
    GameObject& e = world.createGameObject(name);
    e.setTag("Enemy");
    e.transform().setPosition(at);
  };
  enemy("InView", {0, 0, 30});
  enemy("Behind", {0, 0, -30});
  // Almost square to the view direction at about 60 m: within range but outside the picture, so
  // its arrow points right.
  enemy("FarRight", {60, 0, 5});
  enemy("OutOfRange", {0, 0, -150});
  frames(1);
  EXPECT_EQ(arrows->shownMarkers(), 2);
  ASSERT_FALSE(ui.labels().empty());
  int arrowsDrawn = 0;
  // Labels also hold the distance captions, so the arrows are counted by glyph and not by the size
  // of the list.
  for (const auto& label : ui.labels())
    if (label.text == "\u2193" || label.text == "\u2192") ++arrowsDrawn;
  EXPECT_EQ(arrowsDrawn, 2) << "one down (behind), one to the right";
  // Without an object to measure from, no markers are shown at all, even though the same enemies
  // are still there.
  arrows->from = nullptr;
  frames(1);
  EXPECT_EQ(arrows->shownMarkers(), 0);
}

TEST_F(EdgeMarkerWorldTest, ArrowsKeepOffWhatAnotherMarkerTookForOneStep) {
  GameObject& player = world.createGameObject("Player");
  auto* arrows = world.createGameObject("Arrows").addComponent<OffscreenMarkers>();
  arrows->from = &player;
  GameObject& e = world.createGameObject("Behind");
  e.setTag("Enemy");
  e.transform().setPosition({0, 0, -30});
  const auto arrowRect = [&] {
    for (const auto& label : ui.labels())
      if (label.text == "\u2193") return label.rect;
    // A fatal ASSERT returns without a value, which this lambda cannot do, so it records the
    // failure and hands back an empty rectangle.
    ADD_FAILURE() << "no arrow drawn";
    return GuiRect{};
  };
  // The first frame, with nothing in the way, gives the arrow's normal place to compare with.
  frames(1);
  const GuiRect free = arrowRect();
  // Another marker (the objective's) took the arrow's place and a margin round it.
  const GuiRect taken{free.x - 20, free.y - 20, free.width + 40, free.height + 40};
  // The rectangles count for the next step only. The second frame below runs without a new call,
  // so the arrow returns; a marker that wants to hold its place has to call this every step.
  arrows->keepOff({taken});
  frames(1);
  EXPECT_FALSE(coversAny(arrowRect(), {taken})) << "moved aside";
  frames(1);
  EXPECT_NEAR(arrowRect().x, free.x, 1e-3f) << "back in its place once nothing is taken";
}

TEST_F(EdgeMarkerWorldTest, ACornerFullOfEnemiesGetsNoArrowsPrintedOverEachOther) {
  GameObject& player = world.createGameObject("Player");
  auto* arrows = world.createGameObject("Arrows").addComponent<OffscreenMarkers>();
  arrows->from = &player;
  // The limit is above the 30 enemies, so it cannot be what keeps the number of arrows down.
  arrows->maxMarkers = 40;
  for (int i = 0; i < 30; ++i) {  // a pack behind and to the left, all pointing the same way
    GameObject& e = world.createGameObject("Enemy" + std::to_string(i));
    e.setTag("Enemy");
    e.transform().setPosition({-40.0f - float(i), 0, -40.0f - float(i % 5)});
  }
  frames(1);
  std::vector<GuiRect> drawn;
  for (const auto& label : ui.labels()) drawn.push_back(label.rect);
  ASSERT_GT(arrows->shownMarkers(), 3);
  EXPECT_LT(arrows->shownMarkers(), 30) << "the ones with no clear place are left out";
  // Each marker is its arrow and then its distance under it, which touch; two markers may not.
  ASSERT_EQ(drawn.size(), size_t(2 * arrows->shownMarkers()));
  // Labels 2k and 2k + 1 belong to marker k. Starting j at the next marker's arrow skips a
  // marker's own pair and compares each two markers once: i = 4 and i = 5 both start at j = 6.
  for (size_t i = 0; i < drawn.size(); ++i)
    for (size_t j = (i / 2 + 1) * 2; j < drawn.size(); ++j)
      EXPECT_FALSE(coversAny(drawn[i], {drawn[j]})) << "markers " << i / 2 << " and " << j / 2 << " overlap";
}


// The place an arrow takes among crowded read-outs, searched the plain way: the first of the
// places tried (steps in from the border, each with places aside) whose arrow and caption cover
// nothing. The marker's own search skips what lies far from them; it must pick the same place.
TEST_F(EdgeMarkerWorldTest, ACrowdedArrowTakesTheFirstClearPlaceInTheOrderTried) {
  const glm::ivec2 screen{1280, 720};
  // The fixed seed repeats the same layouts on every run with a given standard library.
  std::mt19937 pick(11u);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int moved = 0, dropped = 0;
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<GuiRect> keepClear;
    const int count = int(unit(pick) * 80.0f);
    for (int i = 0; i < count; ++i)
      keepClear.push_back({unit(pick) * 1280.0f, unit(pick) * 720.0f, 20.0f + unit(pick) * 160.0f, 20.0f + unit(pick) * 90.0f});
    // Yaw covers the full circle and pitch about one radian up or down, so the 40 m sphere
    // supplies points behind the camera as well as to its sides.
    const float yaw = unit(pick) * 6.2832f, pitch = (unit(pick) - 0.5f) * 2.0f;
    const glm::vec3 point = 40.0f * glm::vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));
    const GuiRect area = markerArea(screen, 20.0f, {});
    EdgeMarkerStyle style;
    style.fontSize = 26;
    style.caption = "123 m";
    style.dropWhenCrowded = true;
    const glm::vec3 projected = camera->worldToScreenPoint(point, screen);
    // Points in view need no arrow, so only the remaining trials reach the comparison.
    if (isOnScreen(projected, screen)) continue;
    const EdgePlacement got = drawEdgeMarker(*camera, screen, area, point, style, keepClear, nullptr);

    const EdgePlacement edge = placeOnEdge(projected, area);
    // For font size 26 the arrow box is 41.6 pixels and the caption 124.8 wide. The caption font
    // is 26 * 3 / 5 = 15 in whole numbers, which makes it 21 high.
    const float box = 26.0f * 1.6f, captionW = box * 3.0f, captionH = float(std::max(10, 26 * 3 / 5)) * 1.4f;
    const glm::vec2 base = edge.position - edge.direction * (box * 0.5f);
    // Perpendicular to the arrow: for one pointing right, (1, 0), this is (0, 1), down along the
    // border.
    const glm::vec2 along(-edge.direction.y, edge.direction.x);
    bool found = false;
    glm::vec2 want = base;
    // Up to eight depths, each half a box (20.8 pixels) further in, with seven places aside at
    // each. All places at one depth are tried before going deeper, and this order decides which
    // clear place wins.
    for (int in = 0; in < 8 && !found; ++in)
      for (const float aside : {0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f}) {
        glm::vec2 p = base - edge.direction * (float(in) * box * 0.5f) + along * (aside * box);
        // Keeps the whole arrow box inside the area. The inner max stops the upper bound falling
        // below the lower one in a very narrow area, where std::clamp would be undefined.
        p.x = std::clamp(p.x, area.x + box / 2, std::max(area.x + box / 2, area.x + area.width - box / 2));
        p.y = std::clamp(p.y, area.y + box / 2, std::max(area.y + box / 2, area.y + area.height - box / 2));
        // The caption sits one box further in than the arrow, against its direction. It is derived
        // from the clamped place, so it follows the arrow when that is held back.
        const glm::vec2 q = p - edge.direction * box;
        if (!coversAny({p.x - box / 2, p.y - box / 2, box, box}, keepClear) &&
            !coversAny({q.x - captionW / 2, q.y - captionH / 2, captionW, captionH}, keepClear)) {
          found = true;
          want = p;
          break;
        }
      }
    ASSERT_EQ(got.drawn, found) << "trial " << trial;
    if (!found) {
      ++dropped;
      continue;
    }
    if (want != base) ++moved;
    // The comparison is exact, so the arithmetic above has to round just as the marker's does.
    // Reordering a formula on either side can fail this without a different place being chosen.
    EXPECT_EQ(got.position.x, want.x) << "trial " << trial;
    EXPECT_EQ(got.position.y, want.y) << "trial " << trial;
  }
  // Both outcomes of the search come up often enough to mean something.
  EXPECT_GT(moved, 50) << "arrows moved off their first place";
  EXPECT_GT(dropped, 5) << "arrows with no clear place";
}

}  // namespace
}  // namespace dq::kit::test
