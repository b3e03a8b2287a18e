// Stored looks on the bikes: a bike never dressed takes the first entries and stores them, a
// stored look shows on the shared materials and sticker sets, the sticker tint follows the store
// every frame, and values edited by hand beyond a list select nothing and say so.
#include "game/garage/car_specs.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "tests/game/garage/garage_test_support.h"

namespace game::test {
namespace {

class CarSpecsTest : public GarageTest {
 protected:
  CarSpecsTest() : data(catalogue()) {}

  /// A bike carrying CarSpecs with `id`, and a second renderer elsewhere drawing the same
  /// shared body and tyre materials (the level's copy of that bike).
  dq::GameObject& dressedBike(int id) {
    dq::GameObject& b = bike("Bike" + std::to_string(id));
    b.addComponent<CarSpecs>()->id = id;
    auto* other = world.createGameObject("LevelBike").addComponent<dq::MeshRenderer>();
    other->setSharedMaterials({data.carMats[size_t(id - 1)], data.tyreMats[size_t(id - 1)]});
    levelBike = other;
    return b;
  }
  const dq::Material& body(const dq::MeshRenderer& r) const { return *r.sharedMaterials()[0]; }
  const dq::Material& tyre(const dq::MeshRenderer& r) const { return *r.sharedMaterials()[1]; }

  VehicleData& data;
  dq::MeshRenderer* levelBike = nullptr;
};

TEST_F(CarSpecsTest, ABikeNeverDressedTakesTheFirstEntriesAndStoresThem) {
  dq::GameObject& b = dressedBike(4);
  frames(2);
  for (const char* key : {"CarColor4", "Tyre4", "TyreColor4", "StickerColor4"})
    EXPECT_EQ(stored(key), 1) << key;
  EXPECT_EQ(stored("CurrentSticker4"), -99) << "no default is written for the sticker set";
  EXPECT_EQ(shownStickers(b), "0000000");
  EXPECT_EQ(body(*levelBike).color(), data.carColors[0]);
  EXPECT_EQ(tyre(*levelBike).color(), data.tyreColors[0]);
  EXPECT_EQ(tyre(*levelBike).mainTexture(), data.tyreTextures[0]);
  EXPECT_EQ(tyre(*levelBike).getTexture("_DetailAlbedoMap"), data.tyreTextures[0]);
  EXPECT_TRUE(tyre(*levelBike).isKeywordEnabled("_DetailAlbedoMap"));
  EXPECT_EQ(data.carMats[2]->color(), kAuthored) << "only vehicle 4's materials change";
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(CarSpecsTest, AStoredLookShowsOnTheSharedMaterialsAndTheChosenStickerSet) {
  store("CarColor2", 3);
  store("Tyre2", 2);
  store("TyreColor2", 2);
  store("CurrentSticker2", 3);
  store("StickerColor2", 2);
  dq::GameObject& b = dressedBike(2);
  frames(3);
  EXPECT_EQ(body(*levelBike).color(), data.carColors[2]);
  EXPECT_EQ(tyre(*levelBike).mainTexture(), data.tyreTextures[1]);
  EXPECT_EQ(tyre(*levelBike).getTexture("_DetailAlbedoMap"), data.tyreTextures[1]);
  EXPECT_TRUE(tyre(*levelBike).isKeywordEnabled("_DetailAlbedoMap"));
  EXPECT_EQ(tyre(*levelBike).color(), data.tyreColors[1]);
  EXPECT_EQ(shownStickers(b), "0010000") << "stored 3 shows sticker child 2";
  EXPECT_EQ(stickerTint(b, 2), data.stickerColors[1]);
  EXPECT_EQ(stored("CarColor2"), 3) << "a stored choice is left as it is";
}

TEST_F(CarSpecsTest, TheStickerTintFollowsTheStoreEveryFrame) {
  store("CurrentSticker1", 1);
  dq::GameObject& b = dressedBike(1);
  frames(3);
  EXPECT_EQ(stickerTint(b, 0), data.stickerColors[0]) << "the default written at the first run";
  // The garage's sticker-colour buttons only store the choice.
  for (int choice : {3, 2, 1}) {
    store("StickerColor1", choice);
    frames(1);
    EXPECT_EQ(stickerTint(b, 0), data.stickerColors[size_t(choice - 1)]) << choice;
  }
}

// The bike models' stickers are decal meshes drawn with a sticker material that all five bikes
// share: the tint goes on the decal's own copy, so another bike's stickers keep their colour.
TEST_F(CarSpecsTest, ADecalStickerIsTintedOnItsOwnMaterialOnly) {
  auto shared = material("sticker1");
  const glm::vec4 authored = shared->color();
  auto decalOf = [&](const std::string& name, int id) {
    dq::GameObject& b = world.createGameObject(name);
    b.addComponent<CarSpecs>()->id = id;
    dq::GameObject& body = world.createGameObject("Body", &world.createGameObject("Chassis", &b));
    dq::GameObject& set = world.createGameObject("Sticker1", &world.createGameObject("Stickers", &body));
    auto* mesh = set.addComponent<dq::MeshRenderer>();
    mesh->setSharedMaterial(shared);
    set.addComponent<StickerColor>();
    return mesh;
  };
  store("CurrentSticker1", 1);
  store("StickerColor1", 3);
  store("CurrentSticker2", 1);
  store("StickerColor2", 2);
  dq::MeshRenderer* first = decalOf("Bike1", 1);
  dq::MeshRenderer* second = decalOf("Bike2", 2);
  frames(2);
  EXPECT_EQ(first->sharedMaterial()->color(), data.stickerColors[2]);
  EXPECT_EQ(second->sharedMaterial()->color(), data.stickerColors[1]);
  EXPECT_EQ(shared->color(), authored) << "the shared sticker material is left alone";
  store("StickerColor1", 1);
  frames(1);
  EXPECT_EQ(first->sharedMaterial()->color(), data.stickerColors[0]);
}

// Values edited by hand: each selects nothing for its own step, warns once, and leaves the rest of
// the look applied.
TEST_F(CarSpecsTest, StoredValuesBeyondTheListsSelectNothingAndWarn) {
  struct Case {
    const char* key;
    int value;
    const char* warning;
  };
  const Case cases[] = {
      {"CarColor3", 9, "CarColor3 = 9 on /Bike3 is beyond the 3 entries of carColors"},
      {"Tyre3", -2, "Tyre3 = -2 on /Bike3 is beyond the 2 entries of tyreTextures"},
      {"TyreColor3", 3, "TyreColor3 = 3 on /Bike3 is beyond the 2 entries of tyreColors"},
      {"CurrentSticker3", 8, "CurrentSticker3 = 8 on /Bike3 is beyond the 7 entries"},
      {"StickerColor3", 4,
       "StickerColor3 = 4 on /Bike3/Chassis/Body/Stickers/Set0/Image is beyond "
       "the 3 entries of stickerColors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    prefs->deleteAll();
    for (auto& m : data.carMats) m->setColor(kAuthored);
    for (auto& m : data.tyreMats) {
      m->setColor(kAuthored);
      m->setMainTexture(nullptr);
    }
    store("CarColor3", 2);
    store("Tyre3", 2);
    store("TyreColor3", 2);
    store("CurrentSticker3", 1);
    store("StickerColor3", 3);
    store(c.key, c.value);
    log.clear();
    dq::GameObject& b = dressedBike(3);
    frames(4);
    const dq::Material& bodyMat = *data.carMats[2];
    const dq::Material& tyreMat = *data.tyreMats[2];
    const std::string key = c.key;
    EXPECT_EQ(bodyMat.color(), key == "CarColor3" ? kAuthored : data.carColors[1]);
    EXPECT_EQ(tyreMat.mainTexture(), key == "Tyre3" ? nullptr : data.tyreTextures[1]);
    EXPECT_EQ(tyreMat.color(), key == "TyreColor3" ? kAuthored : data.tyreColors[1]);
    EXPECT_EQ(shownStickers(b), key == "CurrentSticker3" ? "0000000" : "1000000");
    if (key != "CurrentSticker3") {
      EXPECT_EQ(stickerTint(b, 0),
                key == "StickerColor3" ? glm::vec4(1.0f) : data.stickerColors[2]);
    }
    EXPECT_EQ(stored(c.key), c.value) << "a bad value is reported, not rewritten";
    ASSERT_EQ(log.lines().size(), 1u) << "one warning, also for the per-frame tint";
    EXPECT_EQ(log.lines()[0].level, dq::LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find(c.warning), std::string::npos) << log.lines()[0].text;
    world.destroy(b);
    world.destroy(levelBike->gameObject());
    frames(1);
  }
}

TEST_F(CarSpecsTest, AnIdTheCatalogueDoesNotCoverStillStoresDefaultsAndWarns) {
  dq::GameObject& b = bike("Bike6");
  b.addComponent<CarSpecs>()->id = 6;
  frames(2);
  EXPECT_EQ(stored("CarColor6"), 1);
  EXPECT_TRUE(log.contains("id 6 has no material in carMats (5 entries)"));
  EXPECT_TRUE(log.contains("id 6 has no material in tyreMats (5 entries)"));
  for (auto& m : data.carMats) EXPECT_EQ(m->color(), kAuthored);
}

}  // namespace
}  // namespace game::test
