// Prefabs instantiated by game code, and prefab files found by name in a folder.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/content/content_fixture.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq::test {
namespace {

// Checks prefabs instantiated straight from code and prefabs read by name from a folder.
// PrefabTest puts the crate text into prefabTexts, loads a scene with a single Holder, then
// fetches the Crate prefab from assets. Its two tests compare the world's object count before and
// after instantiate, once for good copies and once for a copy that fails. The folder test builds
// its own AssetLibrary over a TempFolder and uses none of the fixture's state.
const char* const kCrate = R"({"prefab": "Crate", "root": {"name": "Crate",
  "transform": {"position": [0, 5, 0], "scale": [2, 2, 2]},
  "components": [{"class": "ContentProbe",
                  "settings": {"target": {"ref": "/Crate/Lid"}, "count": 2}}],
  "children": [{"name": "Lid", "components": [{"class": "ContentCounter"}]}]}})";

class PrefabTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    prefabTexts["Crate"] = kCrate;
    // Holder is moved and turned on purpose: under it, a pose wrongly taken as local would not end
    // at the world values the first test expects.
    loadOk(
        R"({"objects": [{"name": "Holder",
                         "transform": {"position": [1, 0, 0], "rotation": [0, 30, 0]}}]})");
    std::string error;
    crate = assets.get<Prefab>("prefab", "Crate", error);
    ASSERT_NE(crate, nullptr) << error;
  }
  std::shared_ptr<Prefab> crate;
};

TEST_F(PrefabTest, InstantiateBuildsALiveCopyAtAWorldPose) {
  GameObject& holder = at("/Holder");
  const size_t before = world.objectCount();
  const glm::quat turn = Transform::fromEuler({0, 45, 0});
  GameObject* a = crate->instantiate(world, {5, 5, 5}, turn, &holder);
  GameObject* b = crate->instantiate(world, {-5, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Two copies of two objects each, the crate and its Lid, make 4.
  EXPECT_EQ(world.objectCount(), before + 4);

  EXPECT_EQ(a->parent(), &holder);
  // The pose passed in replaces the root's own position [0, 5, 0], while the scale, which
  // instantiate is not given, still comes from the prefab.
  EXPECT_LT(glm::length(a->transform().position() - glm::vec3(5, 5, 5)), 1e-4f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_GT(std::fabs(glm::dot(a->transform().rotation(), turn)), 1.0f - 1e-5f);
  EXPECT_LT(glm::length(a->transform().localScale() - glm::vec3(2, 2, 2)), 1e-6f);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(world.activeScene()->roots().back(), b);

  auto* pa = a->getComponent<ContentProbe>();
  auto* pb = b->getComponent<ContentProbe>();
  EXPECT_EQ(pa->target.get(), a->find("Lid"));
  EXPECT_EQ(pb->target.get(), b->find("Lid")) << "each copy points at its own lid";
  EXPECT_EQ(pa->targetAtAwake, "Lid") << "awake ran after the references were set";
  EXPECT_EQ(pa->countAtAwake, 2);
  EXPECT_TRUE(a->find("Lid")->activeInHierarchy());
  world.step(0.02);
  EXPECT_EQ(a->find("Lid")->getComponent<ContentCounter>()->updates, 1);
}

TEST_F(PrefabTest, FailedInstantiateLeavesNothingAndLogsOneLine) {
  prefabTexts["Bad"] = R"({"prefab": "Bad", "root": {"name": "Bad", "children": [{"name": "Lid"}],
    "components": [{"class": "ContentProbe",
                    "settings": {"target": {"ref": "Lip", "from": "self"}}}]}})";
  std::string error;
  auto bad = assets.get<Prefab>("prefab", "Bad", error);
  // The prefab itself loads although its reference is misspelt, Lip for Lid; references are
  // resolved only when a copy is built.
  ASSERT_NE(bad, nullptr) << error;
  GameObject& holder = at("/Holder");
  const size_t before = world.objectCount();
  LogCapture cap;
  EXPECT_EQ(bad->instantiate(world, {0, 0, 0}, glm::quat(1, 0, 0, 0), &holder), nullptr);
  EXPECT_EQ(
      cap.count(
          "Bad.json: /Bad: ContentProbe.target: reference 'Lip' (from self) resolves to nothing"),
      1);
  // Neither the root nor its Lid may remain, in the world or under the holder.
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_EQ(holder.childCount(), 0u);
}

TEST(PrefabFolder, PrefabsAreReadByNameFromTheFolder) {
  registerContentTestClasses();
  TempFolder dir;
  writeBytes(dir / "Crate.json", kCrate);
  writeBytes(dir / "Renamed.json", R"({"prefab": "Other", "root": {"name": "X"}})");
  writeBytes(dir / "Broken.json", R"({"prefab": "Broken", "root": {"name": "X", "tag": 5}})");
  AssetLibrary assets;
  addPrefabKind(assets, dir.path());
  std::string error;
  auto crate = assets.get<Prefab>("prefab", "Crate", error);
  ASSERT_NE(crate, nullptr) << error;
  EXPECT_EQ(crate->source(), (dir / "Crate.json").string());
  EXPECT_EQ(crate->root().children.size(), 1u);
  // This compares pointers, so a second prefab with equal content would fail.
  EXPECT_EQ(assets.get<Prefab>("prefab", "Crate", error), crate) << "read once, then shared";

  const std::string d = dir.path().string();
  struct Case {
    std::string name, message;
  };
  for (const Case& c : std::vector<Case>{
           {"Missing", "no prefab 'Missing' (" + d + "/Missing.json cannot be read)"},
           {"Renamed", d + "/Renamed.json: the file names prefab 'Other', not 'Renamed'"},
           {"Broken", d + "/Broken.json: /X: \"tag\" must be a text"},
           {"../Crate", "no prefab '../Crate' (a prefab name is a plain file name)"},
       }) {
    // The same error string serves each case, so every failure has to replace the previous
    // message.
    EXPECT_EQ(assets.get("prefab", c.name, error), nullptr);
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace dq::test
