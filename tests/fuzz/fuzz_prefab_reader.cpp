// Feeds arbitrary bytes to the prefab reader as a prefab file, then spawns what it accepts, as
// game code does mid-level. Besides "no crash, no leak, no hang", it checks that a refused file
// says why on one line, that a spawn that fails leaves no object behind, and that one that works
// survives a frame and goes away again.

#include <cstddef>
#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/asset_library.h"
#include "engine/content/prefab.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "tests/engine/content/content_test_components.h"

namespace {

using namespace dq;
using namespace dq::test;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// A prefab the fuzzed one may name (as a placement or a setting), and a material kind.
void addKinds(AssetLibrary& assets) {
  assets.registerKind("material",
                      [](const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
                        if (name == "Sand") return std::make_shared<TestMaterial>(name);
                        err = "no material '" + name + "'";
                        return nullptr;
                      });
  assets.registerKind(
      "prefab", [&assets](const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
        if (name == "Lid")
          return readPrefab(R"({"prefab": "Lid", "root": {"name": "Lid", "components": [{"class": "ContentCounter"}]}})",
                            "Lid.json", assets, err);
        err = "no prefab '" + name + "'";
        return nullptr;
      });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = [] {
    registerContentTestClasses();
    Log::setEchoToStderr(false);
    return true;
  }();
  (void)once;
  AssetLibrary assets;
  addKinds(assets);
  std::string error;
  std::shared_ptr<Prefab> prefab =
      readPrefab(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", assets, error);
  if (!prefab) {
    check(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  World world;
  world.addScene("Empty", [](World&, Scene&, std::string&) { return true; });
  check(world.loadSceneNow("Empty", error));
  GameObject* spawned = prefab->instantiate(world, glm::vec3(1.0f, 2.0f, 3.0f), glm::quat(1, 0, 0, 0), nullptr, error);
  if (!spawned) {
    check(!error.empty() && world.objectCount() == 0);
    return 0;
  }
  check(spawned->name() == prefab->root().name);
  world.step(0.02);
  world.destroy(*spawned);
  world.step(0.02);
  check(world.objectCount() == 0);
  return 0;
}
