// The bike models as the game ships them: the node names, wheel places and budgets the prefabs and
// the garage rely on, and the riding vehicles drawing them in their own paint and tyres, stickers
// off, without a collider among the visuals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/gltf_reader.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "toolkit/thruster_glow.h"

namespace dq::host {
namespace {

// Reads the whole file into memory and hands its bytes to the glTF reader. A model that cannot be
// read is recorded as a failure here but still returned as null, so callers assert on the result
// before using it.
std::shared_ptr<Model> readModel(const std::string& name) {
  std::ifstream in(std::filesystem::path(DQ_CONTENT_DIR) / "models" / (name + ".glb"),
                   std::ios::binary);
  // The file is opened as binary because text mode may change line-end bytes on some platforms. If
  // it cannot be opened, nothing is copied and the reader gets an empty string.
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  auto model = readGltfModel(name, bytes.str(), error);
  EXPECT_TRUE(model) << name << ": " << error;
  return model;
}

// Node lookups by path ("Chassis/Body") and the material names a node's submeshes draw.
struct Nodes {
  // Borrowed, as are the node pointers that `find` returns: the model must outlive both.
  const Model& m;
  // Goes down one level for each part of the path: for "Chassis/Body" it looks for Chassis among
  // the roots, then for Body among that node's children. The result is null as soon as a part is
  // missing, and for an empty path. Of siblings with the same name the last one wins, since the
  // inner loop does not stop at a match.
  const Model::Node* find(const std::string& path) const {
    const std::vector<int>* level = &m.roots();
    const Model::Node* at = nullptr;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
      at = nullptr;
      for (int i : *level)
        if (m.nodes()[i].name == part) at = &m.nodes()[i];
      if (!at) return nullptr;
      level = &at->children;
    }
    return at;
  }
  // Keeps the order of the submeshes, which the tests rely on when they take entry 0 or compare
  // whole lists. A node without a mesh gives an empty list.
  std::vector<std::string> materials(const Model::Node& n) const {
    std::vector<std::string> out;
    if (n.mesh < 0) return out;
    for (int i : m.meshes()[n.mesh].materials) out.push_back(m.materialName(i));
    return out;
  }
  // The node must have a mesh: an index of -1 is not checked here.
  const Mesh& mesh(const Model::Node& n) const { return *m.meshes()[n.mesh].mesh; }
};

struct ModelRow {
  const char* name;
  std::vector<const char*> parts;  // nodes that must be there, each drawing something
  // How far the wheel mesh reaches below its node's origin: 0.35 expects a lowest point of -0.35.
  float wheelRadius;
};

// The flying bike has smaller wheels and other chassis parts, but its wheel centres are held to
// the same places as the quads'.
const ModelRow kModels[] = {
    {"quad_bike1", {"Chassis/Body", "Chassis/Seat", "Chassis/Handlebars", "Chassis/Lights"}, 0.35f},
    {"quad_bike2", {"Chassis/Body", "Chassis/Seat", "Chassis/Handlebars", "Chassis/Lights"}, 0.35f},
    {"quad_bike3", {"Chassis/Body", "Chassis/Seat", "Chassis/Handlebars", "Chassis/Lights"}, 0.35f},
    {"quad_bike4", {"Chassis/Body", "Chassis/Seat", "Chassis/Handlebars", "Chassis/Lights"}, 0.35f},
    {"quad_bike5", {"Chassis/Body", "Chassis/Seat", "Chassis/Handlebars", "Chassis/Lights"}, 0.35f},
    {"fly_bike",
     {"Chassis/Body", "Chassis/WingL", "Chassis/WingR", "Chassis/Thrusters/ThrusterL",
      "Chassis/Thrusters/ThrusterR", "Chassis/Lights"},
     0.3f},
};

TEST(VehicleModels, EachModelHasItsNamedPartsWheelsOnTheGroundLightsInFrontAndKeepsItsBudget) {
  for (const ModelRow& row : kModels) {
    SCOPED_TRACE(row.name);
    auto model = readModel(row.name);
    ASSERT_TRUE(model);
    Nodes nodes{*model};
    EXPECT_LE(model->triangleCount(), 6000u);
    for (const char* path : row.parts) {
      const Model::Node* n = nodes.find(path);
      ASSERT_NE(n, nullptr) << path;
      ASSERT_GE(n->mesh, 0) << path << " draws nothing";
    }
    // Each row names Chassis/Body among its parts, so the loop above has already shown that the
    // node is there and has a mesh.
    EXPECT_EQ(nodes.materials(*nodes.find("Chassis/Body"))[0], "Paint");
    // Front-left, front-right, rear-left, rear-right: +X right and +Z forward in the game.
    const glm::vec3 wheelAt[] = {{-0.65f, -0.35f, 0.8f},
                                 {0.65f, -0.35f, 0.8f},
                                 {-0.65f, -0.35f, -0.8f},
                                 {0.65f, -0.35f, -0.8f}};
    for (int i = 0; i < 4; ++i) {
      const Model::Node* w = nodes.find("Wheel" + std::to_string(i));
      ASSERT_NE(w, nullptr) << "Wheel" << i;
      // The wheels are looked up as root nodes, so their position is not relative to the chassis.
      // One distance covers all three axes at once.
      EXPECT_NEAR(glm::distance(w->position, wheelAt[i]), 0.0f, 0.01f) << "Wheel" << i;
      // The order counts: the tyre has to be material 0, because the scene test below reads a
      // wheel's first material and expects the tyre there.
      EXPECT_EQ(nodes.materials(*w), (std::vector<std::string>{"Tyre", "Rim"})) << "Wheel" << i;
      // The bounds are the mesh's own and leave out the node's height. A quad's wheel centre at
      // -0.35 with a radius of 0.35 puts the ground at -0.7 in the model.
      EXPECT_NEAR(nodes.mesh(*w).boundsMin().y, -row.wheelRadius, 0.01f)
          << "Wheel" << i << " meets the ground";
    }
    // The lights shine forward: their parts sit in the front half, the chassis facing +Z.
    const Model::Node* lights = nodes.find("Chassis/Lights");
    // The mesh's centre is relative to its node, so the node's own offset is added before the
    // comparison.
    EXPECT_GT(nodes.mesh(*lights).boundsCenter().z + lights->position.z, 0.3f);
    // A mesh lists its materials as indexes into the model's list, hence the double lookup.
    const auto& lightMaterial = model->materials()[model->meshes()[lights->mesh].materials[0]];
    // The conversion to vec3 drops the fourth component; an alpha of 1 would otherwise pass the
    // threshold even for black.
    EXPECT_GT(glm::length(glm::vec3(lightMaterial->getColor("_EmissionColor"))), 0.5f)
        << "the lights glow";
  }
}

TEST(VehicleModels, QuadsCarrySevenStickerDecalsOnTheBodyAndTheFlyingBikeGlowingNozzles) {
  for (int n = 1; n <= 5; ++n) {
    const std::string name = "quad_bike" + std::to_string(n);
    SCOPED_TRACE(name);
    auto model = readModel(name);
    ASSERT_TRUE(model);
    Nodes nodes{*model};
    const Model::Node* stickers = nodes.find("Chassis/Body/Stickers");
    ASSERT_NE(stickers, nullptr);
    EXPECT_LT(stickers->mesh, 0) << "Stickers only groups the sets";
    // With exactly seven children, and Sticker1 to Sticker7 each found below, there is no room for
    // an extra or doubled set.
    ASSERT_EQ(stickers->children.size(), 7u);
    const Mesh& body = nodes.mesh(*nodes.find("Chassis/Body"));
    for (int k = 1; k <= 7; ++k) {
      const std::string set = "Sticker" + std::to_string(k);
      const Model::Node* s = nodes.find("Chassis/Body/Stickers/" + set);
      ASSERT_NE(s, nullptr) << set;
      // The set draws one material and no more, under the set's own name.
      EXPECT_EQ(nodes.materials(*s), (std::vector<std::string>{set}));
      // A decal lies on the panels: inside the body's bounds, give or take its lift.
      const Mesh& decal = nodes.mesh(*s);
      // Compares the two meshes in their own coordinates, without node offsets. The slack is 0.02
      // on each side: a body that ends at x = 0.50 admits a decal up to 0.52.
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(decal.boundsMin(), body.boundsMin() - 0.02f)) &&
                  glm::all(glm::lessThanEqual(decal.boundsMax(), body.boundsMax() + 0.02f)))
          << set << " floats off the body";
    }
  }
  auto fly = readModel("fly_bike");
  ASSERT_TRUE(fly);
  Nodes nodes{*fly};
  for (const char* side : {"Chassis/Thrusters/ThrusterL", "Chassis/Thrusters/ThrusterR"}) {
    // The glow may stand anywhere in the list, as a thruster may draw other materials besides it.
    const auto names = nodes.materials(*nodes.find(side));
    EXPECT_NE(std::find(names.begin(), names.end(), "ThrusterGlow"), names.end()) << side;
  }
}

// The riding vehicles in the GamePlay scene as the player gets them.
class VehicleVisuals : public ::testing::Test {
 protected:
  void SetUp() override {
    // One data folder per test: ctest runs the tests side by side.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("deepquad-vehicle-visuals-") +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    HostOptions options;
    options.dataDir = dir_.string();
    options.contentDir = DQ_CONTENT_DIR;
    options.quiet = true;
    host_ = std::make_unique<GameHost>(options);
    std::string error;
    ASSERT_TRUE(host_->init(error)) << error;
    ASSERT_TRUE(host_->loadFirstScene("GamePlay", error)) << error;
    // One frame is run first, so the tests see the scene in play and not merely loaded.
    host_->step();
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Returns a reference so that calls can be chained. A missing path is recorded as a failure and
  // answered with a newly created object, which lets the test go on to its other checks instead of
  // crashing on null.
  GameObject& at(const std::string& path) {
    GameObject* o = host_->world().findByPath(path);
    if (!o) ADD_FAILURE() << "no " << path;
    return o ? *o : host_->world().createGameObject("missing");
  }
  // A missing renderer, an empty material list and a null first material all give "none", so the
  // comparison fails with a readable text.
  std::string firstMaterial(const std::string& path) {
    auto* r = at(path).getComponent<MeshRenderer>();
    return r && !r->sharedMaterials().empty() && r->sharedMaterials()[0]
               ? r->sharedMaterials()[0]->name()
               : "none";
  }
  // The assertions here leave only this helper; the calling test carries on with its drawing
  // checks.
  void keepsItsPhysics(GameObject& vehicle, glm::vec3 box) {
    auto* collider = vehicle.getComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->size(), box);
    GameObject* visual = vehicle.find("Visual");
    ASSERT_NE(visual, nullptr);
    EXPECT_TRUE(visual->getComponentsInChildren<Collider>(true).empty())
        << "the model adds no collider";
  }

  std::filesystem::path dir_;
  std::unique_ptr<GameHost> host_;
};

TEST_F(VehicleVisuals, EachQuadDrawsItsModelInItsPaintOnItsTyresWithEveryStickerOff) {
  const char* paint[] = {"bike_body", "bike_body2", "bike_body3", "bike_body4", "bike_body5"};
  for (int n = 1; n <= 5; ++n) {
    const std::string bike = "/Vehicles/Bike" + std::to_string(n);
    SCOPED_TRACE(bike);
    keepsItsPhysics(at(bike), {1.2f, 0.6f, 2.0f});
    // The paint of the first bike has no number in its name, so the names come from a table: bike
    // 1 takes entry 0.
    EXPECT_EQ(firstMaterial(bike + "/Visual/Chassis/Body"), paint[n - 1]);
    for (int w = 0; w < 4; ++w)
      EXPECT_EQ(firstMaterial(bike + "/Visual/Wheel" + std::to_string(w)),
                "tyre" + std::to_string(n));
    for (int k = 1; k <= 7; ++k) {
      const std::string sticker =
          bike + "/Visual/Chassis/Body/Stickers/Sticker" + std::to_string(k);
      // The stickers stay in the scene with their materials in place and are merely inactive, so
      // both their state and their material can be checked.
      EXPECT_FALSE(at(sticker).activeSelf()) << sticker;
      EXPECT_EQ(firstMaterial(sticker), "sticker" + std::to_string(k));
    }
  }
}

TEST_F(VehicleVisuals, TheFlyingBikeDrawsItsModelAndItsGlowFindsTheThrusters) {
  GameObject& fly = at("/Vehicles/FlyBike");
  keepsItsPhysics(fly, {1.3f, 0.7f, 2.1f});
  EXPECT_EQ(firstMaterial("/Vehicles/FlyBike/Visual/Chassis/Body"), "fly_body");
  auto* glow = fly.getComponent<kit::ThrusterGlow>();
  ASSERT_NE(glow, nullptr);
  // Compares addresses: the glow must hold this very object, not another one of the same name.
  EXPECT_EQ(glow->thrusters.get(), &at("/Vehicles/FlyBike/Visual/Chassis/Thrusters"));
}

}  // namespace
}  // namespace dq::host
