// The cars' and the sea floor's models as shipped, where the game's use of them needs more than
// the content table's nodes and budgets (tests/content/models_test.cpp): the enemies' Gun node
// where the prefab fires from, empty and last; the bodies centred on the physics box with the
// ram in front (+z); kelp and coral growing from their origin, rocks cut flat just below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/model.h"
#include "engine/render/render_assets.h"

namespace dq {
namespace {

std::shared_ptr<Model> load(const std::string& name) { return loadModelAsset(DQ_CONTENT_DIR, name); }

const Model::Node* node(const Model& m, const std::string& name) {
  for (const auto& n : m.nodes())
    if (n.name == name) return &n;
  return nullptr;
}

TEST(ShippedModels, CarsSitOnTheirPhysicsBoxWithTheGunWhereThePrefabFires) {
  for (const char* kind : {"enemy_car", "traffic_car"}) {
    for (int design = 1; design <= 3; ++design) {
      const std::string name = kind + std::to_string(design);
      SCOPED_TRACE(name);
      auto m = load(name);
      ASSERT_TRUE(m && !m->isPlaceholder());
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
