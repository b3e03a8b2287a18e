// The display models, the sticker tint holder and its images, the car-colour applier and the
// custom-car switches: each acts once, when it first runs, from keys nothing in the game writes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/mesh_renderer.h"
#include "game/garage/assign_car_color.h"
#include "game/garage/assign_sticker_color.h"
#include "game/garage/dummy_models.h"
#include "game/garage/dummy_models2.h"
#include "game/garage/dummy_models3.h"
#include "game/garage/get_sticker_color.h"
#include "game/garage/on_custom_car1.h"
#include "game/garage/on_custom_car2.h"
#include "game/garage/specs_model1.h"
#include "game/garage/specs_model2.h"
#include "tests/game/garage/garage_test_support.h"

namespace game::test {
namespace {

// Runs the display components on small models and checks the materials they paint, the children
// they show and the tint that reaches the sticker images. A stored choice picks an entry from the
// catalogue's lists; paint and tread go to the catalogue's shared materials, while the sticker
// tint goes to the holder, from which the image copies it. The components read their keys when
// they first run, so a test has to store the values before it runs frames. Materials belong to the
// catalogue and outlive a model, so a test that loops over models has to reset them.
class DisplayModelsTest : public GarageTest {
 protected:
  DisplayModelsTest() : data(catalogue()) {}

  /// A display model with a tint holder on its root and an AssignStickerColor image in every
  /// sticker set.
  dq::GameObject& model(const std::string& name) {
    dq::GameObject& m = bike(name, 3, true);
    holder = m.addComponent<GetStickerColor>();
    // A grey that the tests look for later: finding it unchanged proves that no tint was handed
    // over.
    holder->stickerColor = {0.3f, 0.3f, 0.3f, 1.0f};
    return m;
  }
  /// Stores display set `set` as paint 3, tread 2, tyre colour 2, sticker 2, tint 3.
  void storeSet(int set) {
    // Choices count from 1 and 0 means nothing chosen, so paint 3 is carColors[2] and sticker 2 is
    // the middle child of three.
    const std::string n = std::to_string(set);
    store("ColorModel" + n, 3);
    store("TyreModel" + n, 2);
    store("TyreColorModel" + n, 2);
    store("StickerModel" + n, 2);
    store("StickerColorModel" + n, 3);
  }

  VehicleData& data;
  // Follows the model built last by model(), so it must not be read once that model is destroyed.
  GetStickerColor* holder = nullptr;
};

// Which materials each member paints and which stored set it reads.
TEST_F(DisplayModelsTest, EachMemberPaintsItsOwnListsWithItsOwnSet) {
  using Body = VehicleData::Materials VehicleData::*;
  // The lists are named by pointers to members, so the table can say which list a component paints
  // without holding the data itself.
  struct Case {
    const char* name;
    std::function<void(dq::GameObject&, int)> add;
    int set;
    Body body, tyre;
  };
  // The number in a class name does not give its stored set: DummyModels3 reads set 2, as do
  // DummyModels2 and SpecsModel2.
  const Case cases[] = {
      {"DummyModels", [](dq::GameObject& o, int id) { o.addComponent<DummyModels>()->id = id; }, 1,
       &VehicleData::carMats2, &VehicleData::tyreMats2},
      {"DummyModels2", [](dq::GameObject& o, int id) { o.addComponent<DummyModels2>()->id = id; },
       2, &VehicleData::carMats2, &VehicleData::tyreMats2},
      {"DummyModels3", [](dq::GameObject& o, int id) { o.addComponent<DummyModels3>()->id = id; },
       2, &VehicleData::carMats3, &VehicleData::tyreMats3},
      {"SpecsModel1", [](dq::GameObject& o, int id) { o.addComponent<SpecsModel1>()->id = id; }, 1,
       &VehicleData::carMats, &VehicleData::tyreMats},
      {"SpecsModel2", [](dq::GameObject& o, int id) { o.addComponent<SpecsModel2>()->id = id; }, 2,
       &VehicleData::carMats, &VehicleData::tyreMats},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs->deleteAll();
    // Several components share a list. Without this reset, paint left in carMats2 by DummyModels
    // would let the DummyModels2 case pass without painting anything.
    for (auto* list : {&data.carMats, &data.carMats2, &data.carMats3, &data.tyreMats,
                       &data.tyreMats2, &data.tyreMats3})
      for (auto& m : *list) {
        m->setColor(kAuthored);
        m->setMainTexture(nullptr);
      }
    storeSet(c.set);
    // 3 - set swaps 1 and 2, so this always writes the set that the component must ignore.
    store("ColorModel" + std::to_string(3 - c.set), 1);  // the other set's choice must not show
    dq::GameObject& m = model(c.name);
    c.add(m, 2);
    frames(3);
    // The component was given id 2, which selects index 1 in both material lists.
    const dq::Material& body = *(data.*c.body)[1];
    const dq::Material& tyre = *(data.*c.tyre)[1];
    EXPECT_EQ(body.color(), data.carColors[2]);
    EXPECT_EQ((data.*c.body)[0]->color(), kAuthored) << "entry id - 1 only";
    EXPECT_EQ(tyre.mainTexture(), data.tyreTextures[1]);
    EXPECT_EQ(tyre.getTexture("_DetailAlbedoMap"), data.tyreTextures[1]);
    EXPECT_TRUE(tyre.isKeywordEnabled("_DetailAlbedoMap"));
    EXPECT_EQ(tyre.color(), data.tyreColors[1]);
    EXPECT_EQ(shownStickers(m), "010");
    EXPECT_EQ(holder->stickerColor, data.stickerColors[2]);
    EXPECT_EQ(stickerTint(m, 1), data.stickerColors[2]) << "the image copied the handed tint";
    EXPECT_EQ(stored("ColorModel" + std::to_string(c.set)), 3) << "nothing is written";
    world.destroy(m);
    frames(1);
  }
}

TEST_F(DisplayModelsTest, NothingStoredSelectsNothingQuietlyAndBadValuesWarn) {
  dq::GameObject& quiet = model("Quiet");
  quiet.addComponent<DummyModels>()->id = 1;
  frames(3);
  EXPECT_EQ(data.carMats2[0]->color(), kAuthored);
  EXPECT_EQ(data.tyreMats2[0]->mainTexture(), nullptr);
  // The keyword is expected on even with no tread chosen; it does not depend on the stored value.
  EXPECT_TRUE(data.tyreMats2[0]->isKeywordEnabled("_DetailAlbedoMap"));
  EXPECT_EQ(shownStickers(quiet), "000");
  EXPECT_EQ(holder->stickerColor, glm::vec4(0.3f, 0.3f, 0.3f, 1.0f)) << "the authored tint stands";
  EXPECT_TRUE(log.lines().empty()) << "0 is the normal state of these keys";

  // Each list has three entries, so 4 is the first value past the end. The tyre choice stays valid
  // to show that one bad key does not stop the other steps.
  store("ColorModel2", 4);
  store("StickerModel2", 4);
  store("StickerColorModel2", 7);
  store("TyreModel2", 1);
  // model() now points holder at this model. DummyModels3 reads set 2 and paints the third lists,
  // so the quiet model's set 1 and materials play no part here.
  dq::GameObject& bad = model("Bad");
  bad.addComponent<DummyModels3>()->id = 1;
  frames(3);
  EXPECT_EQ(data.carMats3[0]->color(), kAuthored);
  EXPECT_EQ(shownStickers(bad), "000");
  EXPECT_EQ(holder->stickerColor, glm::vec4(0.3f, 0.3f, 0.3f, 1.0f));
  EXPECT_EQ(data.tyreMats3[0]->mainTexture(), data.tyreTextures[0]) << "the good value still shows";
  // The count must be exactly one although three frames ran, so the warning is not repeated per
  // frame.
  EXPECT_EQ(
      log.count("ColorModel2 = 4 on /Bad is beyond the 3 entries of carColors; left unchanged"), 1);
  EXPECT_TRUE(log.contains("StickerModel2 = 4 on /Bad is beyond the 3 entries"));
  EXPECT_TRUE(
      log.contains("StickerColorModel2 = 7 on /Bad is beyond the 3 entries of stickerColors"));
}

TEST_F(DisplayModelsTest, AStickerImageCopiesTheHolderOnceWhenItFirstRuns) {
  store("StickerModel1", 1);
  store("StickerColorModel1", 2);
  dq::GameObject& m = model("Model");
  m.addComponent<DummyModels>()->id = 1;
  frames(3);
  EXPECT_EQ(stickerTint(m, 0), data.stickerColors[1]);
  // The image has already taken its copy by now, so only a component that kept reading the holder
  // would turn black.
  holder->stickerColor = {0, 0, 0, 1};
  frames(2);
  EXPECT_EQ(stickerTint(m, 0), data.stickerColors[1])
      << "later changes of the holder do not reach it";
}

TEST_F(DisplayModelsTest, AssignCarColorPaintsItsOwnCopyWithTheManagersColour) {
  auto* mesh = world.createGameObject("Body").addComponent<dq::MeshRenderer>();
  mesh->setSharedMaterial(data.carMats[0]);
  mesh->gameObject().addComponent<AssignCarColor>();
  frames(1);
  // Once the renderer has its own copy, sharedMaterial() returns that copy, which is why the next
  // check reads the colour there and not on carMats[0].
  ASSERT_TRUE(mesh->hasOwnMaterial());
  EXPECT_EQ(mesh->sharedMaterial()->color(), glm::vec4(0.0f)) << "nothing writes bodyMainColor";
  EXPECT_EQ(data.carMats[0]->color(), kAuthored) << "the shared material is left alone";
}

TEST_F(DisplayModelsTest, CustomCarSwitchesShowTheStoredChild) {
  struct Case {
    int stored1, stored2;
    const char* shown1;
    const char* shown2;
    bool warns;
  };
  // Choice 2 shows the middle child, and 0 shows none without a word. 4 and -1 lie on either side
  // of the valid 1 to 3, so both objects stay hidden and a warning is expected.
  const Case cases[] = {
      {0, 0, "000", "000", false},
      {2, 3, "010", "001", false},
      {4, -1, "000", "000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored1) + "/" + std::to_string(c.stored2));
    store("CustomCar1", c.stored1);
    store("CustomCar2", c.stored2);
    // Drops lines from the previous case, so the warning check below sees only this one.
    log.clear();
    dq::GameObject* shows[2];
    for (int n = 0; n < 2; ++n) {
      dq::GameObject& o = world.createGameObject("Custom" + std::to_string(n + 1));
      // The children start hidden, so any '1' in the result was switched on by the component.
      for (int i = 0; i < 3; ++i)
        world.createGameObject("Car" + std::to_string(i), &o).setActive(false);
      if (n == 0)
        o.addComponent<OnCustomCar1>();
      else
        o.addComponent<OnCustomCar2>();
      shows[n] = &o;
    }
    frames(1);
    auto shown = [](const dq::GameObject& o) {
      std::string s;
      for (dq::GameObject* child : o.children()) s += child->activeSelf() ? '1' : '0';
      return s;
    };
    EXPECT_EQ(shown(*shows[0]), c.shown1);
    EXPECT_EQ(shown(*shows[1]), c.shown2);
    // The two components share this log, so the check tells that at least one of them warned, not
    // which.
    EXPECT_EQ(log.contains("is beyond the 3 entries of its children"), c.warns);
    for (dq::GameObject* o : shows) world.destroy(*o);
    frames(1);
  }
}

}  // namespace
}  // namespace game::test
