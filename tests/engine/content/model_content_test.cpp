// Objects that carry a model: its nodes become child objects with renderers, "materials" and
// "childMaterials" swap what they draw, the file's children merge into the nodes, references and
// prefabs reach the nodes like hand-written children, and a missing or broken file leaves a
// magenta cube and one warning but never a failed load.
#include <gtest/gtest.h>

#include "engine/content/asset_library.h"
#include "engine/content/prefab.h"
#include "engine/content/scene_loader.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/scene/world.h"
#include "tests/engine/content/content_fixture.h"
#include "tests/engine/content/content_test_components.h"
#include "tests/engine/prefs/temp_folder.h"
#include "tests/engine/render/gltf_fixture.h"

namespace dq {
namespace {

namespace fs = std::filesystem;
using test::ContentCounter;
using test::ContentProbe;
using test::registerContentTestClasses;

// A bike: Chassis (glTF x = +1) / Body (Paint and Sticker3 parts) / Stickers / Sticker1, and
// Wheel0 (Tyre and Rim).
std::string bikeGlb() {
  test::GltfFixture f;
  // Nine numbers make three corners of one triangle. All the parts share these positions, because
  // the tests look at structure and materials and not at shape.
  const int pos = f.vec3s({0, 0, 1, 1, 0, 1, 0, 1, 1});
  const int paint = f.material("Paint"), sticker3 = f.material("Sticker3"),
            sticker1 = f.material("Sticker1"), tyre = f.material("Tyre"), rim = f.material("Rim");
  const int body = f.mesh("body", {f.primitive(pos, -1, paint), f.primitive(pos, -1, sticker3)});
  const int decal = f.mesh("decal", {f.primitive(pos, -1, sticker1)});
  const int wheel = f.mesh("wheel", {f.primitive(pos, -1, tyre), f.primitive(pos, -1, rim)});
  // A node takes its children as already created nodes, so the tree is built from the leaves up. A
  // mesh of -1 makes a node that draws nothing.
  const int stickers = f.node("Stickers", -1, {f.node("Sticker1", decal)});
  f.root(f.node("Chassis", -1, {f.node("Body", body, {stickers})}, {1, 0, 0}));
  f.root(f.node("Wheel0", wheel, {}, {0.65, -0.35, 0.8}));
  return f.glb();
}

class ModelContentTest : public test::SceneFixture {
 protected:
  // Writes real files into a temporary folder, then registers the asset kinds on top of it, so the
  // tests go through the same lookup by name as content on disk. The three materials are the ones
  // the override tests swap in.
  void SetUp() override {
    registerContentTestClasses();
    Log::setEchoToStderr(false);
    content = folder.path() / "content";
    for (const char* sub : {"models", "materials", "prefabs"})
      fs::create_directories(content / sub);
    test::writeBytes(content / "models/bike.glb", bikeGlb());
    for (const char* m : {"bike_body1", "sticker3", "tyre1"})
      test::writeBytes(content / "materials" / (std::string(m) + ".json"),
                       "{\"color\": [0, 0, 1]}");
    registerRenderAssets(assets, content);
    addPrefabKind(assets, content / "prefabs");
  }
  // The echo setting is global, so it is turned back on for the tests that follow.
  void TearDown() override { Log::setEchoToStderr(true); }

  // Returns a reference and so cannot report absence by null; throwing ends the test at once with
  // the path in the message, where a null would crash it.
  MeshRenderer& renderer(std::string_view path) {
    auto* r = at(path).getComponent<MeshRenderer>();
    if (!r) throw std::runtime_error("no renderer at " + std::string(path));
    return *r;
  }
  // An empty slot is listed as "null" and not skipped, so the list keeps one entry per slot in
  // slot order.
  std::vector<std::string> materialNames(std::string_view path) {
    std::vector<std::string> out;
    for (const auto& m : renderer(path).sharedMaterials()) out.push_back(m ? m->name() : "null");
    return out;
  }
  // Asks the same library the scene was loaded with, so comparing its pointer with a renderer's
  // shows that the material is shared and not copied.
  std::shared_ptr<Asset> asset(const char* kind, const std::string& name) {
    std::string error;
    auto a = assets.get(kind, name, error);
    EXPECT_TRUE(a) << error;
    return a;
  }

  test::TempFolder folder;
  fs::path content;
};

using Names = std::vector<std::string>;

TEST_F(ModelContentTest, NodesBecomeChildObjectsWithTheirPartsAndTransforms) {
  loadOk(R"({"objects": [{"name": "Bike", "children": [
      {"name": "Visual", "model": "bike"}, {"name": "Spare", "model": "bike.glb"}]}]})");
  GameObject& visual = at("/Bike/Visual");
  // Asserted, not just expected, because the next lines index into the list.
  ASSERT_EQ(visual.children().size(), 2u);
  EXPECT_EQ(visual.children()[0]->name(), "Chassis");
  EXPECT_EQ(visual.children()[1]->name(), "Wheel0");
  EXPECT_EQ(visual.getComponent<MeshRenderer>(), nullptr);
  // glTF's x axis is mirrored on the way in, so the node's +1 becomes -1. Whole numbers survive
  // exactly; the wheel's 0.65 has no exact float and is compared with a tolerance.
  EXPECT_EQ(at("/Bike/Visual/Chassis").transform().localPosition(), glm::vec3(-1, 0, 0));
  const glm::vec3 wheel = at("/Bike/Visual/Wheel0").transform().localPosition();
  EXPECT_NEAR(wheel.x, -0.65f, 1e-6f);
  EXPECT_NEAR(wheel.z, 0.8f, 1e-6f);
  EXPECT_EQ(at("/Bike/Visual/Chassis").getComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(at("/Bike/Visual/Chassis/Body/Stickers").getComponent<MeshRenderer>(), nullptr);
  // Each glTF primitive becomes a submesh, and the material list below follows the same order.
  // Body has two primitives, so it has two submeshes and two materials.
  EXPECT_EQ(renderer("/Bike/Visual/Chassis/Body").mesh->submeshCount(), 2u);
  // A material that comes from the model is named after the model and the glTF material, which
  // keeps it apart from a content material such as "bike_body1".
  EXPECT_EQ(materialNames("/Bike/Visual/Chassis/Body"), (Names{"bike/Paint", "bike/Sticker3"}));
  EXPECT_EQ(materialNames("/Bike/Visual/Chassis/Body/Stickers/Sticker1"), (Names{"bike/Sticker1"}));
  EXPECT_EQ(materialNames("/Bike/Visual/Wheel0"), (Names{"bike/Tyre", "bike/Rim"}));
  // One model asset per name, with or without ".glb": both copies draw the same mesh.
  EXPECT_EQ(renderer("/Bike/Spare/Wheel0").mesh, renderer("/Bike/Visual/Wheel0").mesh);
}

TEST_F(ModelContentTest, NodeRotationsSurviveTheWayIntoObjects) {
  // Turns about each axis, the Euler angles' singular +-90 degrees about X among them, and an
  // oblique one: the object turns a vector as glTF's turn does seen through the X mirror.
  const std::vector<glm::dquat> turns = {
      glm::angleAxis(glm::radians(90.0), glm::dvec3(1, 0, 0)),
      glm::angleAxis(glm::radians(-90.0), glm::dvec3(1, 0, 0)),
      glm::angleAxis(glm::radians(180.0), glm::dvec3(0, 1, 0)),
      glm::angleAxis(glm::radians(30.0), glm::dvec3(0, 0, 1)),
      glm::angleAxis(glm::radians(123.0), glm::normalize(glm::dvec3(1, 2, -3)))};
  test::GltfFixture f;
  for (size_t i = 0; i < turns.size(); ++i) {
    // glTF stores a rotation as x, y, z, w, the order written into the node below, while glm's
    // constructor takes w first.
    const glm::dquat q = turns[i];
    f.root(f.node("N" + std::to_string(i), -1, {}, {}, {q.x, q.y, q.z, q.w}));
  }
  test::writeBytes(content / "models/turns.glb", f.glb());
  LogCapture log;
  loadOk(R"({"objects": [{"name": "V", "model": "turns"}]})");
  // A failed model would also leave a log line; stopping here shows that text instead of a missing
  // node later.
  ASSERT_TRUE(log.lines().empty()) << log.lines()[0].text;
  // The mirror is its own inverse, so the expected turn is mirror, rotate, mirror. For 30 degrees
  // about Z, (1, 0, 0) becomes (-1, 0, 0), turns to (-0.866, -0.5, 0) and is mirrored to (0.866,
  // -0.5, 0), which is -30 degrees about Z. A turn about X comes out unchanged.
  const glm::vec3 mirror(-1, 1, 1);
  for (size_t i = 0; i < turns.size(); ++i) {
    const glm::quat engine = at("/V/N" + std::to_string(i)).transform().localRotation();
    // Three axes are enough to fix a rotation. Comparing turned vectors avoids comparing
    // quaternions, where q and -q are the same turn but differ in every number.
    for (const glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
      const glm::vec3 want = mirror * (glm::quat(turns[i]) * (mirror * v));
      const glm::vec3 got = engine * v;
      EXPECT_LT(glm::length(got - want), 1e-4f) << "turn " << i;
    }
  }
}

TEST_F(ModelContentTest, MaterialsAndChildMaterialsReplaceWhatThePartsDraw) {
  LogCapture log;
  // "materials" goes by the glTF material's name wherever it is used in the model;
  // "childMaterials" goes by a node's path and lists materials by slot. Parts named by neither
  // keep the model's own material, as Sticker3 and Rim do below.
  loadOk(R"({"objects": [{"name": "Visual", "model": "bike",
      "materials": {"Paint": "bike_body1", "Tyre": "tyre1"},
      "childMaterials": {"Chassis/Body/Stickers/Sticker1": ["sticker3"]}}]})");
  EXPECT_EQ(materialNames("/Visual/Chassis/Body"), (Names{"bike_body1", "bike/Sticker3"}));
  EXPECT_EQ(materialNames("/Visual/Chassis/Body/Stickers/Sticker1"), (Names{"sticker3"}));
  EXPECT_EQ(materialNames("/Visual/Wheel0"), (Names{"tyre1", "bike/Rim"}));
  // The content material is the library's shared one: recolouring it recolours the bike.
  EXPECT_EQ(renderer("/Visual/Chassis/Body").sharedMaterials()[0], asset("material", "bike_body1"));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ModelContentTest, OverridesThatMatchNothingWarnOnceEachAndStillLoad) {
  LogCapture log;
  // Both replacement materials exist, so the two warnings can come from nothing but the unmatched
  // part name and the unmatched node path.
  loadOk(R"({"objects": [{"name": "Visual", "model": "bike",
      "materials": {"Chrome": "tyre1"}, "childMaterials": {"Chassis/Hood": ["sticker3"]}}]})");
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("material 'Chrome'"));
  EXPECT_TRUE(log.contains("'Chassis/Hood'"));
  EXPECT_EQ(materialNames("/Visual/Chassis/Body"), (Names{"bike/Paint", "bike/Sticker3"}));
}

TEST_F(ModelContentTest, BadOverridesFailTheFileWithTheirPlace) {
  // A wrong type fails the whole load, while a well-formed override that matches nothing gives
  // just a warning.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"("materials": ["bike_body1"])", "\"materials\" must be an object"},
      {R"("materials": {"Paint": 3})", "materials.Paint must be a material name"},
      {R"("childMaterials": {"Chassis/Body": "sticker3"})",
       "childMaterials.Chassis/Body must be a list"},
      {R"("model": 7)", "\"model\" must be a model name"},
  };
  for (auto& [keys, message] : cases) {
    std::string error;
    // The last case brings its own "model" key, so the usual one is left out to avoid naming it
    // twice.
    const bool ownModel = std::string_view(keys).starts_with("\"model\"");
    // The second case builds {"objects": [{"name": "V", "model": "bike", "materials": {"Paint":
    // 3}}]}.
    const std::string text = std::string(R"({"objects": [{"name": "V", )") +
                             (ownModel ? "" : R"("model": "bike", )") + keys + "}]}";
    EXPECT_FALSE(load(text, error)) << keys;
    EXPECT_NE(error.find(message), std::string::npos) << error;
    // The object's path has to be in the message too, so the place can be found in a large scene.
    EXPECT_NE(error.find("/V"), std::string::npos) << error;
  }
  std::string error;
  // Overrides without a model have nothing to act on, and this is an error, not a warning.
  EXPECT_FALSE(load(R"({"objects": [{"name": "V", "materials": {"Paint": "tyre1"}}]})", error));
  EXPECT_NE(error.find("belong to an object with a \"model\""), std::string::npos) << error;
}

TEST_F(ModelContentTest, FileChildrenMergeIntoNodesByName) {
  // Chassis and Body name nodes of the model and are merged into them; Exhaust and Shadow match no
  // node and become new objects. The file sets the scale of Chassis but no position, so the
  // position stays the model's.
  loadOk(R"({"objects": [{"name": "Visual", "model": "bike", "children": [
      {"name": "Chassis", "transform": {"scale": [2, 2, 2]}, "children": [
        {"name": "Body", "components": [{"class": "ContentCounter"}]},
        {"name": "Exhaust"}]},
      {"name": "Shadow", "tag": "MainCamera"}]}]})");
  GameObject& chassis = at("/Visual/Chassis");
  EXPECT_EQ(chassis.transform().localPosition(), glm::vec3(-1, 0, 0));  // the model's
  EXPECT_EQ(chassis.transform().localScale(), glm::vec3(2, 2, 2));      // the file's
  ASSERT_EQ(chassis.children().size(), 2u);  // Body once, and the new Exhaust
  EXPECT_EQ(chassis.children()[1]->name(), "Exhaust");
  GameObject& body = at("/Visual/Chassis/Body");
  // The merged Body keeps the renderer the model gave it and gains the file's component.
  EXPECT_NE(body.getComponent<MeshRenderer>(), nullptr);
  EXPECT_NE(body.getComponent<ContentCounter>(), nullptr);
  // Nodes below a merged one stay, although the file does not mention them.
  EXPECT_NE(world.findByPath("/Visual/Chassis/Body/Stickers/Sticker1"), nullptr);
  GameObject& visual = at("/Visual");
  ASSERT_EQ(visual.children().size(), 3u);
  // New children come after the model's nodes: Chassis, Wheel0, then Shadow.
  EXPECT_EQ(visual.children()[2]->name(), "Shadow");
  EXPECT_EQ(visual.children()[2]->tag(), "MainCamera");
}

TEST_F(ModelContentTest, ReferencesAndPrefabsReachModelNodes) {
  // The prefab holds two forms of reference: one that starts from the prefab's own root name, and
  // one relative to the object holding the probe. Both point at nodes that exist only once the
  // model has been expanded, so references must be resolved after that.
  test::writeBytes(content / "prefabs/QuadBike.json", R"({"prefab": "QuadBike", "root":
      {"name": "QuadBike", "components": [{"class": "ContentProbe", "settings": {
         "target": {"ref": "/QuadBike/Visual/Chassis/Body/Stickers"},
         "waypoints": [{"ref": "Visual/Wheel0", "from": "self"}]}}],
       "children": [{"name": "Visual", "model": "bike", "materials": {"Paint": "bike_body1"}}]}})");
  // The placed copy is renamed to Bike1, yet the path written with /QuadBike must still resolve
  // inside it. Watcher stands outside the prefab and uses the placed name.
  loadOk(R"({"objects": [
      {"prefab": "QuadBike", "name": "Bike1", "transform": {"position": [5, 0, 0]}},
      {"name": "Watcher", "components": [{"class": "ContentProbe", "settings": {
         "target": {"ref": "/Bike1/Visual/Chassis/Body"}}}]}]})");
  auto* probe = at("/Bike1").getComponent<ContentProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->target.get(), &at("/Bike1/Visual/Chassis/Body/Stickers"));
  ASSERT_EQ(probe->waypoints.size(), 1u);
  EXPECT_EQ(probe->waypoints[0].get(), &at("/Bike1/Visual/Wheel0"));
  EXPECT_EQ(at("/Watcher").getComponent<ContentProbe>()->target.get(),
            &at("/Bike1/Visual/Chassis/Body"));
  // Game code finds the nodes by path, in placed and instantiated copies alike.
  std::string error;
  auto prefab = assets.get<Prefab>("prefab", "QuadBike", error);
  ASSERT_TRUE(prefab) << error;
  // The quaternion is given w first, so this is no rotation.
  GameObject* copy = prefab->instantiate(world, {0, 0, 9}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  GameObject* stickers = copy->find("Visual/Chassis/Body/Stickers");
  ASSERT_NE(stickers, nullptr);
  // The reference must lead to this copy's own node, not to the one in Bike1 that was placed
  // earlier.
  EXPECT_EQ(copy->getComponent<ContentProbe>()->target.get(), stickers);
  // The override travels with the prefab, and both copies draw the library's single material.
  EXPECT_EQ(copy->find("Visual/Chassis/Body")->getComponent<MeshRenderer>()->sharedMaterials()[0],
            asset("material", "bike_body1"));
}

TEST_F(ModelContentTest, MissingOrBrokenFilesGiveACubeAndOneWarning) {
  // Three kinds of failure: no file at all, a file that is not a model, and a real model whose
  // last 40 bytes are missing.
  test::writeBytes(content / "models/broken.glb", "glTF not really");
  std::string truncated = bikeGlb();
  test::writeBytes(content / "models/cut.glb", truncated.substr(0, truncated.size() - 40));
  for (const char* name : {"nothing", "broken", "cut"}) {
    // A new capture for each name, so the count starts from zero.
    LogCapture log;
    const std::string n = name;
    loadOk(R"({"objects": [
        {"name": "A", "model": ")" +
           n + R"(", "materials": {"Paint": "tyre1"},
         "children": [{"name": "Chassis"}]},
        {"name": "B", "model": ")" +
           n + R"("}]})");
    // Two objects use the same bad model and still give one warning. The "Paint" override on A has
    // no part left to match, and that must not add a second one.
    ASSERT_EQ(log.lines().size(), 1u) << name;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.contains("content/models/" + n + ".glb")) << log.lines()[0].text;
    for (const char* holder : {"/A", "/B"}) {
      // The cube is drawn by the holder itself, which has no renderer when its model loads
      // properly.
      MeshRenderer& r = renderer(holder);
      EXPECT_TRUE(r.mesh->isPlaceholder()) << name;
      ASSERT_EQ(r.sharedMaterials().size(), 1u);
      EXPECT_TRUE(std::dynamic_pointer_cast<Material>(r.sharedMaterials()[0])->isPlaceholder());
    }
    EXPECT_NE(world.findByPath("/A/Chassis"), nullptr);  // the file's own children stay
  }
}

TEST_F(ModelContentTest, ModelNodesCountTowardsTheNestingLimit) {
  // The bike nests four levels below its holder: Chassis/Body/Stickers/Sticker1.
  auto nested = [](int levels) {
    std::string open, close;
    for (int i = 1; i < levels; ++i) {
      open += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
      close += "]}";
    }
    return R"({"objects": [)" + open + R"({"name": "V", "model": "bike"})" + close + "]}";
  };
  std::string error;
  // With V at four below the limit, Sticker1 lands exactly on it and the load succeeds. One level
  // more puts Sticker1 past the limit, though the objects written in the text are still within it.
  EXPECT_TRUE(load(nested(kMaxContentDepth - 4), error)) << error;
  EXPECT_FALSE(load(nested(kMaxContentDepth - 3), error));
  EXPECT_NE(error.find("model 'bike' included"), std::string::npos) << error;
}

}  // namespace
}  // namespace dq
