// The garage's customisation panels as the player uses them: the three panel buttons slide their
// panel in and fly the camera rig, the option buttons recolour the shared materials and store
// the choice, a locked bike ignores them, and a button with an index outside its list is refused.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/core/log.h"
#include "engine/scene/transform.h"
#include "tests/game/garage/vehicle_selection_fixture.h"

namespace game::test {
namespace {

// Each test starts with bike 3 on show and taps the fixture's buttons, then compares the shared
// materials, the stored preferences and the sticker sets with a snapshot or with catalogue
// entries. The panel tests also step the world frame by frame and read positions in the middle and
// at the end of the movement, so their frame counts add up and depend on each other. Bike numbers
// in preference keys start at 1, while list indices start at 0.
void expectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

bool sameRotation(glm::quat a, glm::vec4 eulerDegrees) {
  return std::abs(glm::dot(a, dq::Transform::fromEuler(glm::vec3(eulerDegrees)))) > 0.9999f;
}

/// Bike 3 (index 2) on show, with three bikes unlocked.
class PanelsTest : public GarageVisitTest {
 protected:
  // The preferences are written before `visit`, so that they are in place when the scene loads.
  // Current car 3 is index 2 in `cars`. If the final assertion fails, the test body does not run.
  void SetUp() override {
    prefs->setInt(kSaveIt, 1);
    prefs->setInt(kCarLock, 3);
    prefs->setInt(kCurrentCar, 3);
    prefs->setString(kTimeString, dq::localDateTimeText({now()}));
    visit();
    ASSERT_EQ(shownCar(), 2);
  }
  // The order here is the order of the values `stored` returns: {5, 3, 2, -1, 3} means paint 5,
  // tread 3, tyre colour 2, no sticker set and sticker tint 3.
  static constexpr const char* kOptionKeys[] = {"CarColor", "Tyre", "TyreColor", "CurrentSticker",
                                                "StickerColor"};
  /// The stored option values of bike number `car` (1 to 5), absent as -1.
  std::vector<int> stored(int car) const {
    std::vector<int> out;
    for (const char* base : kOptionKeys) {
      const std::string key = composite(base, car);
      // A saved choice is its index plus one, so it is at least 1 and cannot be mistaken for the
      // -1 of an absent key.
      out.push_back(prefs->hasKey(key) ? prefs->getInt(key) : -1);
    }
    return out;
  }
  /// Every colour and texture of every shared bike material.
  struct Look {
    std::vector<glm::vec4> colours;
    std::vector<std::shared_ptr<dq::Texture>> textures;
    // Textures compare by pointer, so another texture object with the same pixels counts as a
    // change.
    bool operator==(const Look&) const = default;
  };
  // Body materials come first, then tyre materials, with one colour and two textures for each.
  // With five bikes, the tyre material at index i has its colour at 5 + i and its textures at 2 *
  // (5 + i) and the slot after it.
  Look look() const {
    Look l;
    for (const auto* mats : {&catalogue->carMats, &catalogue->tyreMats})
      for (const auto& m : *mats) {
        l.colours.push_back(m->color());
        l.textures.push_back(m->mainTexture());
        l.textures.push_back(m->getTexture("_DetailAlbedoMap"));
      }
    return l;
  }
  float y(const dq::Ref<dq::GameObject>& panel) const {
    return panel->transform().localPosition().y;
  }
};

TEST_F(PanelsTest, EachOptionButtonChangesTheSharedLookOfTheBikeOnShowAndStoresItsIndexPlusOne) {
  const std::vector<int> untouched = {-1, -1, -1, -1, -1};
  const Look before = look();

  // Two paints in a row show that the later one replaces the earlier: index 4 is applied last, so
  // 5 is what stays stored.
  click("Paint0");
  EXPECT_EQ(catalogue->carMats[2]->color(), catalogue->carColors[0]);
  click("Paint4");
  EXPECT_EQ(catalogue->carMats[2]->color(), catalogue->carColors[4]);

  click("Tread2");
  EXPECT_EQ(catalogue->tyreMats[2]->mainTexture(), catalogue->tyreTextures[2]);
  EXPECT_EQ(catalogue->tyreMats[2]->getTexture("_DetailAlbedoMap"), catalogue->tyreTextures[2]);

  click("TyreColor1");
  EXPECT_EQ(catalogue->tyreMats[2]->color(), catalogue->tyreColors[1]);

  const Look dressed = look();
  click("StickerColor2");
  EXPECT_EQ(look(), dressed) << "the stickers tint themselves from the stored value";

  EXPECT_EQ(stored(3), (std::vector<int>{5, 3, 2, -1, 3}));
  for (int other : {1, 2, 4, 5}) EXPECT_EQ(stored(other), untouched) << "bike " << other;
  Look expected = before;
  // Bike 3 has index 2, so its body colour is entry 2, its tyre colour entry 7 and its tyre
  // textures entries 14 and 15. Everything else must equal the snapshot taken before the first
  // tap.
  expected.colours[2] = catalogue->carColors[4];
  expected.colours[5 + 2] = catalogue->tyreColors[1];
  expected.textures[2 * (5 + 2)] = expected.textures[2 * (5 + 2) + 1] = catalogue->tyreTextures[2];
  EXPECT_EQ(look(), expected) << "only bike 3's materials change";
}

TEST_F(PanelsTest, AStickerButtonShowsOnlyItsSetOnTheBikeOnShow) {
  click("Sticker3");
  EXPECT_EQ(stickers(2), (std::vector<bool>{false, false, false, true, false, false, false}));
  EXPECT_EQ(prefs->getInt("CurrentSticker3"), 4);
  // A second tap on the same set must leave it on, not toggle it off.
  click("Sticker3");
  EXPECT_EQ(stickers(2), (std::vector<bool>{false, false, false, true, false, false, false}));
  EXPECT_EQ(prefs->getInt("CurrentSticker3"), 4);
  click("Sticker0");
  EXPECT_EQ(stickers(2), (std::vector<bool>{true, false, false, false, false, false, false}));
  EXPECT_EQ(prefs->getInt("CurrentSticker3"), 1);

  // Moves from bike 3 to bike 2, which is also unlocked, so the option is accepted there and
  // stored under that bike's own key.
  click("Left");
  click("Sticker6");
  EXPECT_EQ(stickers(1), (std::vector<bool>{false, false, false, false, false, false, true}));
  EXPECT_EQ(prefs->getInt("CurrentSticker2"), 7);
  EXPECT_EQ(stickers(2)[0], true) << "bike 3 keeps its set";
}

TEST_F(PanelsTest, ALockedBikeIgnoresEveryOption) {
  click("Right");  // bike 4, locked
  ASSERT_TRUE(lockShown());
  const Look before = look();
  // Capture starts after the move to bike 4, so only messages from the option taps count.
  dq::LogCapture log;
  for (const char* b : {"Paint1", "Tread1", "TyreColor2", "Sticker2", "StickerColor1"}) click(b);
  EXPECT_EQ(look(), before);
  EXPECT_EQ(stored(4), (std::vector<int>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(stickers(3), std::vector<bool>(7, false));
  EXPECT_TRUE(log.lines().empty()) << "ignored without a message";
}

TEST_F(PanelsTest, AButtonWithAnIndexOutsideItsListWarnsAndChangesNothing) {
  struct Case {
    const char* method;
    int n;
    const dq::Ref<dq::GameObject>* panel;
    const char* warning;
  };
  const Case cases[] = {
      {"PaintCar", 6, &garage->paintData, "option 6 is outside carColors (6 entries)"},
      {"PaintCar", -1, &garage->paintData, "option -1 is outside carColors"},
      {"ChangeTyres", 3, &garage->tyresData, "option 3 is outside tyreTextures (3 entries)"},
      {"TyresColor", 4, &garage->tyresData, "option 4 is outside tyreColors (4 entries)"},
      {"ChangeStickers", 7, &garage->stickersData, "sticker set 7 is outside the 7 sets of car 3"},
      {"ChangeStickers", -1, &garage->stickersData, "sticker set -1 is outside"},
      {"StickerColor", 5, &garage->stickersData, "option 5 is outside stickerColors (5 entries)"},
  };
  // Gives the bike a visible set and a stored value first, so a refused tap that hid the set or
  // overwrote the choice would be noticed.
  click("Sticker1");
  const Look before = look();
  const std::vector<int> storedBefore = stored(3);
  for (const Case& c : cases) {
    // The fixture keeps buttons by name, so method and index together give each bad button a name
    // of its own, such as "PaintCarBad-1".
    const std::string name = std::string(c.method) + "Bad" + std::to_string(c.n);
    SCOPED_TRACE(name);
    addOptionButton(name, *c.panel, c.method, c.n);
    dq::LogCapture log;
    click(name);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.warning));
    EXPECT_EQ(look(), before);
    EXPECT_EQ(stored(3), storedBefore);
    EXPECT_EQ(stickers(2), (std::vector<bool>{false, true, false, false, false, false, false}));
  }

  // A catalogue with fewer materials than bikes: the bike without one keeps its look.
  catalogue->carMats.resize(2);
  // Two materials cover indices 0 and 1, which leaves bike 3 at index 2 without one. The option
  // indices tapped below are valid, so the warning has to come from the missing material.
  catalogue->tyreMats.resize(2);
  for (const auto& [b, warning] : {std::pair{"Paint1", "carMats has no material for car 3"},
                                   std::pair{"Tread1", "tyreMats has no material for car 3"},
                                   std::pair{"TyreColor1", "tyreMats has no material for car 3"}}) {
    SCOPED_TRACE(b);
    dq::LogCapture log;
    click(b);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(warning));
  }
  // A valid option that could not be applied is not stored either.
  EXPECT_EQ(stored(3), storedBefore);
}

TEST_F(PanelsTest, AViewWithoutItsPresetFliesWhatItHasAndNamesTheMissingEntry) {
  garage->freeLookRot.resize(1);  // the tyres view has no angles of its own
  // World rotation, because the tyres view flies the rig in world space.
  const glm::quat before = garage->freeLook->transform().rotation();
  dq::LogCapture log;
  click("Tyres");
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("freeLookRot has no entry 1"));
  // 80 frames are 1.6 s, longer than the flight. The position and the pivot still reach their
  // presets, and only the rig's rotation, which has no entry, stays as it was.
  frames(80);
  expectNear(garage->freeLook->transform().position(), garage->freeLookPos[0]);
  EXPECT_TRUE(std::abs(glm::dot(garage->freeLook->transform().rotation(), before)) > 0.9999f);
  EXPECT_TRUE(sameRotation(garage->pivot->transform().localRotation(), garage->pivotRot[1]));
}

struct PanelCase {
  const char* button;
  const char* own;  // the panel that slides in
  float ownY;
  bool tyreRequest;  // fromTyre and fromTyreRot set, the paint requests clear; else the reverse
  size_t angles;     // entry of freeLookRot and pivotRot
  bool rigInWorld;   // the rig flies in world space, not local
};

// GoogleTest calls this to print the parameter. Without it the raw bytes of the struct would be
// shown, pointers included.
void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.button;
}

class PanelButtonTest : public PanelsTest, public ::testing::WithParamInterface<PanelCase> {
 protected:
  dq::Ref<dq::GameObject>& panelNamed(const std::string& name) {
    if (name == "PaintData") return garage->paintData;
    if (name == "TyresData") return garage->tyresData;
    return garage->stickersData;
  }
};

TEST_P(PanelButtonTest, SlidesItsPanelInTheOthersOutAndFliesTheCameraToItsView) {
  const PanelCase& c = GetParam();
  Manager* m = Manager::Instance();
  // Every flag starts opposite to what the button should leave, so a flag the button fails to
  // write is caught. For Tyres, both tyre flags start false and both paint flags true.
  m->fromTyre = m->fromTyreRot = !c.tyreRequest;
  m->fromPaint = m->fromPaintRot = c.tyreRequest;
  ASSERT_TRUE(orbitCamera()->enabled());
  dq::Ref<dq::GameObject>& own = panelNamed(c.own);
  std::vector<dq::Ref<dq::GameObject>> others;
  // The panels start at different x and z, so comparing with these positions later shows that a
  // slide changes y alone.
  std::map<const dq::GameObject*, glm::vec3> start;
  for (const auto& p : {garage->paintData, garage->tyresData, garage->stickersData}) {
    start[p.get()] = p->transform().localPosition();
    if (p.get() != own.get()) others.push_back(p);
  }

  click(c.button);
  EXPECT_FALSE(orbitCamera()->enabled()) << "touch must not turn the view during the flight";
  EXPECT_EQ(m->fromTyre, c.tyreRequest);
  EXPECT_EQ(m->fromTyreRot, c.tyreRequest);
  EXPECT_EQ(m->fromPaint, !c.tyreRequest);
  EXPECT_EQ(m->fromPaintRot, !c.tyreRequest);

  frames(16);  // 0.32 s: the others are out, the own panel still on its way (unless in place)
  for (const auto& p : others) EXPECT_FLOAT_EQ(y(p), 682.0f) << p->name();
  // Paint's panel already stands at 245 and is skipped. The other two travel from 682 to 252 and
  // must still be more than 10 units short.
  if (start[own.get()].y != c.ownY) {
    EXPECT_GT(std::abs(y(own) - c.ownY), 10.0f);
  }
  frames(10);  // 0.52 s
  for (const auto& [panel, at] : start) {
    SCOPED_TRACE(panel->name());
    expectNear(panel->transform().localPosition(),
               {at.x, panel == own.get() ? c.ownY : 682.0f, at.z});
  }

  dq::Transform& rig = garage->freeLook->transform();
  dq::Transform& pivot = garage->pivot->transform();
  // Frames add up from the tap: 16 + 10 + 45 = 71 frames, or 1.42 s. With the five that follow,
  // the two checks place the end of the flight between 1.42 s and 1.52 s.
  frames(45);  // 1.42 s: still flying
  EXPECT_GT(
      glm::length((c.rigInWorld ? rig.position() : rig.localPosition()) - garage->freeLookPos[0]),
      0.01f);
  frames(5);  // 1.52 s
  const glm::vec4 rigAngles = garage->freeLookRot[c.angles];
  if (c.rigInWorld) {
    expectNear(rig.position(), garage->freeLookPos[0]);
    EXPECT_TRUE(sameRotation(rig.rotation(), rigAngles));
    // The stand is 1 unit up and turned about the vertical only, so a world height of 2 is a local
    // height of 1. A rig flown in the wrong space would therefore miss by far more than 0.1.
    EXPECT_GT(glm::length(rig.localPosition() - garage->freeLookPos[0]), 0.1f)
        << "the turned stand makes world and local differ";
  } else {
    expectNear(rig.localPosition(), garage->freeLookPos[0]);
    EXPECT_TRUE(sameRotation(rig.localRotation(), rigAngles));
  }
  // The pivot flies in local space for all three buttons, even when the rig flies in world space.
  expectNear(pivot.localPosition(), garage->pivotPos[0]);
  EXPECT_TRUE(sameRotation(pivot.localRotation(), garage->pivotRot[c.angles]));
  EXPECT_FALSE(world.tweens().isTweening(*garage->freeLook));
}

// The button name becomes the suffix of the test name, so it must be unique and made of letters,
// digits or underscores. Stickers shares Paint's requests, angles and local flight, but its panel
// stops at 252 like that of Tyres.
INSTANTIATE_TEST_SUITE_P(
    Garage, PanelButtonTest,
    ::testing::Values(PanelCase{"Paint", "PaintData", 245.0f, false, 0, false},
                      PanelCase{"Tyres", "TyresData", 252.0f, true, 1, true},
                      PanelCase{"Stickers", "StickersData", 252.0f, false, 0, false}),
    [](const ::testing::TestParamInfo<PanelCase>& p) { return std::string(p.param.button); });

TEST_F(PanelsTest, TyresThenPaintLeavesOnlyThePaintPanelInViewWithThePaintRequests) {
  click("Tyres");
  // 0.6 s is enough for the panels to settle but not for the camera, so Paint is tapped while the
  // tyres flight is still under way.
  frames(30);
  EXPECT_FLOAT_EQ(y(garage->tyresData), 252.0f);
  EXPECT_FLOAT_EQ(y(garage->paintData), 682.0f);
  EXPECT_FLOAT_EQ(y(garage->stickersData), 682.0f);
  click("Paint");
  frames(30);
  EXPECT_FLOAT_EQ(y(garage->paintData), 245.0f);
  EXPECT_FLOAT_EQ(y(garage->tyresData), 682.0f);
  EXPECT_FLOAT_EQ(y(garage->stickersData), 682.0f);
  Manager* m = Manager::Instance();
  EXPECT_TRUE(m->fromPaint && m->fromPaintRot);
  EXPECT_FALSE(m->fromTyre || m->fromTyreRot);
  // By now 2.2 s have passed since Paint was tapped, so both flights would have run out. The rig
  // must rest at the local paint view, not at the world pose that Tyres was heading for.
  frames(80);
  expectNear(garage->freeLook->transform().localPosition(), garage->freeLookPos[0]);
  EXPECT_TRUE(sameRotation(garage->freeLook->transform().localRotation(), garage->freeLookRot[0]));
}

}  // namespace
}  // namespace game::test
