#pragma once
// A World, an asset library (with a "material" kind and in-memory prefabs for ContentTest), and
// scene loading by text.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/content/asset_library.h"
#include "engine/content/prefab.h"
#include "engine/content/scene_loader.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_test_components.h"

namespace dq::test {

/// A World and an asset library, and scenes loaded from text.
class SceneFixture : public ::testing::Test {
 protected:
  /// Adds `text` to the scene list as a new scene and loads it now.
  bool load(const std::string& text, std::string& error, const std::string& source = "test.json") {
    const std::string name = "Scene" + std::to_string(world.sceneNames().size());
    world.addScene(name, sceneTextBuilder(text, source, assets));
    return world.loadSceneNow(name, error);
  }
  void loadOk(const std::string& text) {
    std::string error;
    ASSERT_TRUE(load(text, error)) << error;
  }
  GameObject& at(std::string_view path) {
    GameObject* o = world.findByPath(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) throw std::runtime_error("no object at " + std::string(path));
    return *o;
  }

  AssetLibrary assets;
  World world;  // after the library: it goes first
};

class ContentTest : public SceneFixture {
 protected:
  void SetUp() override {
    registerContentTestClasses();
    contentEvents().clear();
    Log::setEchoToStderr(false);
    assets.registerKind("material",
                        [](const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
                          if (name == "UnderTheSea4k" || name == "Sand")
                            return std::make_shared<TestMaterial>(name);
                          err = "no material '" + name + "'";
                          return nullptr;
                        });
    assets.registerKind(
        "prefab", [this](const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
          auto it = prefabTexts.find(name);
          if (it == prefabTexts.end()) {
            err = "no prefab '" + name + "'";
            return nullptr;
          }
          return readPrefab(it->second, name + ".json", assets, err);
        });
  }
  void TearDown() override { Log::setEchoToStderr(true); }

  std::map<std::string, std::string> prefabTexts;
};

}  // namespace dq::test
