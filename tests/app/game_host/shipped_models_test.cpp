// The cars' and the sea floor's model files as shipped in content/models: each reads without the
// placeholder, has the nodes the prefabs and the level generator name, stays inside its triangle
// budget (the level draws many of them), and sits where its physics expects it: wheels and gun
// where the prefabs put them, the nose in front (+z), pieces standing on their origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/render/model.h"
#include "engine/render/render_assets.h"

namespace dq {
namespace {

struct ModelRow {
  const char* name;
  size_t maxTriangles;
  std::vector<std::string> nodes;      ///< root nodes it must have
  std::vector<std::string> materials;  ///< its own material names the content maps by name
};

const std::vector<std::string> kCarNodes = {"Body", "Cabin", "Wheel0", "Wheel1", "Wheel2", "Wheel3"};
const std::vector<std::string> kEnemyNodes = {"Body", "Cabin", "Wheel0", "Wheel1", "Wheel2", "Wheel3", "Gun"};

const ModelRow kModels[] = {
    {"enemy_car1", 4000, kEnemyNodes, {"Paint", "Tyre", "Rim", "Light", "Glass"}},
    {"enemy_car2", 4000, kEnemyNodes, {"Paint", "Tyre", "Rim", "Light", "Glass"}},
    {"enemy_car3", 4000, kEnemyNodes, {"Paint", "Tyre", "Rim", "Light", "Glass"}},
    {"traffic_car1", 4000, kCarNodes, {"Paint", "Tyre", "Rim", "Light", "Glass"}},
    {"traffic_car2", 4000, kCarNodes, {"Paint", "Tyre", "Rim", "Light", "Glass"}},
    {"traffic_car3", 4000, kCarNodes, {"Paint", "Tyre", "Rim", "Light", "Glass"}},
    {"enemy_car1_wreck", 4000, kCarNodes, {"Burnt"}},
    {"enemy_car2_wreck", 4000, kCarNodes, {"Burnt"}},
    {"enemy_car3_wreck", 4000, kCarNodes, {"Burnt"}},
    {"traffic_car1_wreck", 4000, kCarNodes, {"Burnt"}},
    {"traffic_car2_wreck", 4000, kCarNodes, {"Burnt"}},
    {"traffic_car3_wreck", 4000, kCarNodes, {"Burnt"}},
    {"rock1", 400, {"Rock"}, {"Rock"}},
    {"rock2", 400, {"Rock"}, {"Rock"}},
    {"rock3", 400, {"Rock"}, {"Rock"}},
    {"coral1", 400, {"Coral"}, {}},
    {"coral2", 400, {"Coral"}, {}},
    {"coral3", 400, {"Coral"}, {}},
    {"kelp", 300, {"Strand"}, {"Kelp"}},
    {"hulk1", 600, {"Hull"}, {"Rust"}},
    {"hulk2", 600, {"Hull"}, {"Rust"}},
    {"parking_pad", 300, {"Deck", "Frame"}, {"PadDeck", "Hazard"}},
    {"finish_post", 300, {"Post"}, {}},
    {"holding_ring", 800, {"Band", "Frame"}, {"RingGlow"}},
    {"lift_deck", 300, {"Belt", "Frame"}, {"Belt", "Hazard", "Metal"}},
    {"lift_mast", 300, {"Mast"}, {"Hazard", "Metal"}},
    {"brine_pool", 500, {"Surface", "Rim"}, {"Brine", "BrineRim"}},
};

std::shared_ptr<Model> load(const std::string& name) { return loadModelAsset(DQ_CONTENT_DIR, name); }

const Model::Node* node(const Model& m, const std::string& name) {
  for (const auto& n : m.nodes())
    if (n.name == name) return &n;
  return nullptr;
}

std::vector<std::string> materialNames(const Model& m) {
  std::vector<std::string> out;
  for (size_t i = 0; i < m.materials().size(); ++i) out.push_back(m.materialName(i));
  return out;
}

bool has(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

TEST(ShippedModels, ReadWithTheirNodesMaterialsAndWithinTheirTriangleBudget) {
  for (const ModelRow& row : kModels) {
    SCOPED_TRACE(row.name);
    auto m = load(row.name);
    ASSERT_TRUE(m && !m->isPlaceholder());
    EXPECT_LE(m->triangleCount(), row.maxTriangles);
    EXPECT_GT(m->triangleCount(), 12u) << "more than a box";
    std::vector<std::string> roots;
    for (int r : m->roots()) roots.push_back(m->nodes()[r].name);
    for (const auto& n : row.nodes) EXPECT_TRUE(has(roots, n)) << "root node " << n;
    const auto mats = materialNames(*m);
    for (const auto& name : row.materials) EXPECT_TRUE(has(mats, name)) << "material " << name;
  }
}

TEST(ShippedModels, CarsPutWheelsAndGunWhereThePrefabsExpectThem) {
  // Wheel0..3: front-left, front-right, rear-left, rear-right (x right, z forward).
  const std::map<std::string, glm::vec3> wheelSpots = {{"enemy_car", {1.0f, -0.5f, 1.2f}},
                                                       {"traffic_car", {0.86f, -0.32f, 1.35f}}};
  const glm::vec3 sides[] = {{-1, 1, 1}, {1, 1, 1}, {-1, 1, -1}, {1, 1, -1}};
  for (const char* kind : {"enemy_car", "traffic_car"}) {
    for (int design = 1; design <= 3; ++design) {
      const std::string name = kind + std::to_string(design);
      SCOPED_TRACE(name);
      auto m = load(name);
      ASSERT_TRUE(m && !m->isPlaceholder());
      const glm::vec3 spot = wheelSpots.at(kind);
      for (int i = 0; i < 4; ++i) {
        const Model::Node* w = node(*m, "Wheel" + std::to_string(i));
        ASSERT_NE(w, nullptr);
        EXPECT_LT(glm::distance(w->position, spot * sides[i]), 0.02f) << "Wheel" << i;
      }
      const Model::Node* body = node(*m, "Body");
      ASSERT_TRUE(body && body->mesh >= 0);
      const Mesh& hull = *m->meshes()[body->mesh].mesh;
      EXPECT_NEAR(hull.boundsCenter().x, 0.0f, 0.05f) << "centred across";
      EXPECT_LT(std::abs(hull.boundsCenter().z), 0.3f) << "centred along the physics box";
      if (std::string(kind) == "enemy_car") {
        const Model::Node* gun = node(*m, "Gun");
        ASSERT_NE(gun, nullptr);
        EXPECT_LT(glm::distance(gun->position, glm::vec3(0, 1.1f, 1.6f)), 0.01f) << "where the prefab's Gun fires";
        // The weapon merges into an empty last node: the car's objects keep the make-up and order
        // the game's cars had before they were models (the scenario runs depend on it).
        EXPECT_EQ(gun->mesh, -1);
        EXPECT_EQ(m->nodes()[m->roots().back()].name, "Gun");
        EXPECT_GT(hull.boundsMax().z, -hull.boundsMin().z) << "the ram and the gun are in front (+z)";
      }
    }
  }
}

TEST(ShippedModels, WrecksHaveNoGlowNorGlass) {
  for (const char* name : {"enemy_car1_wreck", "enemy_car2_wreck", "enemy_car3_wreck", "traffic_car1_wreck",
                           "traffic_car2_wreck", "traffic_car3_wreck"}) {
    SCOPED_TRACE(name);
    auto m = load(name);
    ASSERT_TRUE(m && !m->isPlaceholder());
    EXPECT_EQ(node(*m, "Gun"), nullptr);
    for (size_t i = 0; i < m->materials().size(); ++i) {
      const glm::vec4 glow = m->materials()[i]->getColor("_EmissionColor");
      EXPECT_LT(glow.r + glow.g + glow.b, 0.01f) << m->materialName(i);
      EXPECT_NE(m->materialName(i), "Glass");
    }
  }
}

TEST(ShippedModels, FloorPiecesStandOnTheirOrigin) {
  // (model, lowest point of its mesh): kelp and coral grow from the origin (kelp sways about it),
  // rocks are cut flat a little below it so the generator can bury their base.
  const std::pair<const char*, float> pieces[] = {{"kelp", 0.0f},   {"coral1", 0.0f}, {"coral2", 0.0f},
                                                  {"coral3", 0.0f}, {"rock1", -0.55f}, {"rock2", -0.55f},
                                                  {"rock3", -0.55f}};
  for (const auto& [name, lowest] : pieces) {
    SCOPED_TRACE(name);
    auto m = load(name);
    ASSERT_TRUE(m && !m->isPlaceholder());
    float low = 1e9f;
    for (const auto& n : m->nodes())
      if (n.mesh >= 0) low = std::min(low, n.position.y + m->meshes()[n.mesh].mesh->boundsMin().y * n.scale.y);
    EXPECT_NEAR(low, lowest, 0.08f);
  }
}

}  // namespace
}  // namespace dq
