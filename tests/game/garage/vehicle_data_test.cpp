// The appearance catalogue as the garage scene holds it: every list read from the scene file, and
// the catalogue of the first scene still there in scenes that hold none.
#include "game/garage/vehicle_data.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/asset_library.h"
#include "engine/content/scene_loader.h"
#include "engine/reflect/class_info.h"
#include "engine/render/render_assets.h"
#include "engine/scene/world.h"

namespace game {
namespace {

// One test loads this scene text through the scene loader, then moves between Garage and an empty
// Level. It takes the VehicleData pointer after the first load and compares it with what `find`
// returns after each later load, so the order of the loads is part of the test. The contents of
// the lists are checked once, right after the first load.
const char* const kGarage = R"({"scene": "Garage", "objects": [
  {"name": "Catalogue", "components": [{"class": "VehicleData", "settings": {
    "carMats": [{"asset": "material", "name": "builtin/default"}, null],
    "tyreMats": [{"asset": "material", "name": "builtin/default"}],
    "carColors": [[1, 0, 0, 1], [0.1, 0.2, 0.3, 0.5]],
    "tyreColors": [[0, 0, 0, 1]],
    "stickerColors": [[1, 1, 1, 1], [1, 1, 0, 1], [0, 1, 1, 1]],
    "tyreTextures": [{"asset": "texture", "name": "builtin/checker"}]
  }}]}
]})";

TEST(VehicleDataTest, TheGarageSceneFillsEveryListAndLaterScenesStillFindIt) {
  // Must come before the first load, because the scene text names the component by its class name.
  dq::ClassRegistry::global().add<VehicleData>();
  dq::AssetLibrary assets;
  dq::registerRenderAssets(assets, "/nonexistent");
  dq::World world;
  world.addScene("Garage", dq::sceneTextBuilder(kGarage, "Garage.json", assets));
  // This builder adds nothing, so a catalogue found in Level can only have come from an earlier
  // scene.
  world.addScene("Level", [](dq::World&, dq::Scene&, std::string&) { return true; });
  std::string error;
  ASSERT_TRUE(world.loadSceneNow("Garage", error)) << error;

  VehicleData* data = VehicleData::find(world);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->carMats.size(), 2u);
  EXPECT_NE(data->carMats[0], nullptr);
  EXPECT_EQ(data->carMats[1], nullptr) << "an empty slot stays empty";
  EXPECT_EQ(data->tyreMats.size(), 1u);
  // The scene text has no `carMats2` entry, and a list that is left out loads as empty.
  EXPECT_TRUE(data->carMats2.empty());
  ASSERT_EQ(data->carColors.size(), 2u);
  EXPECT_EQ(data->carColors[1], glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(data->stickerColors.size(), 3u);
  ASSERT_EQ(data->tyreTextures.size(), 1u);
  EXPECT_NE(data->tyreTextures[0], nullptr);

  ASSERT_TRUE(world.loadSceneNow("Level", error)) << error;
  EXPECT_EQ(VehicleData::find(world), data) << "carried over into a scene without a catalogue";
  ASSERT_TRUE(world.loadSceneNow("Garage", error)) << error;
  EXPECT_EQ(VehicleData::find(world), data) << "the garage's own copy gives way to the one carried over";
  world.step(0.02);
  // `find` returns a single pointer and would not reveal a second catalogue, so the objects are
  // counted, after one frame has run.
  EXPECT_EQ(world.findObjectsOfType<VehicleData>().size(), 1u)
      << "a visit to the garage leaves no second persistent catalogue";
  ASSERT_TRUE(world.loadSceneNow("Level", error)) << error;
  EXPECT_EQ(VehicleData::find(world), data);
}

}  // namespace
}  // namespace game
