// Feeds arbitrary bytes to the scene loader as a scene file's text, in a fresh World with a few
// reflected test components, a "material" kind and two in-memory prefabs. Besides "no crash, no
// leak, no hang", it checks that a refused load says why and leaves no object behind, and that a
// scene that loads survives a frame and the clicks it wired up.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/asset_library.h"
#include "engine/content/prefab.h"
#include "engine/content/scene_loader.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_test_components.h"

namespace {

using namespace dq;
using namespace dq::test;

const char* const kCrate = R"({"prefab": "Crate", "root": {"name": "Crate", "id": 1,
  "components": [{"class": "ContentProbe", "settings": {"target": {"id": 2}, "count": 3}}],
  "children": [{"name": "Lid", "id": 2, "components": [{"class": "ContentCounter"}]}]}})";
const char* const kLoop =
    R"({"prefab": "Loop", "root": {"name": "Loop", "children": [{"prefab": "Loop"}]}})";

void addKinds(AssetLibrary& assets) {
  assets.registerKind("material",
                      [](const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
                        if (name == "Sand") return std::make_shared<TestMaterial>(name);
                        err = "no material '" + name + "'";
                        return nullptr;
                      });
  assets.registerKind(
      "prefab", [&assets](const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
        if (name == "Crate") return readPrefab(kCrate, "Crate.json", assets, err);
        if (name == "Loop") return readPrefab(kLoop, "Loop.json", assets, err);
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
  World world;
  world.addScene("Fuzz", sceneTextBuilder(std::string(reinterpret_cast<const char*>(data), size),
                                          "fuzz.json", assets));
  std::string error;
  if (!world.loadSceneNow("Fuzz", error)) {
    if (error.empty() || world.objectCount() != 0) __builtin_trap();
    return 0;
  }
  world.step(0.02);
  for (ContentProbe* p : world.findObjectsOfType<ContentProbe>(true)) {
    for (const CallBinding& b : p->onClick) {
      std::string why;
      (void)b.invoke(world, why);
    }
  }
  world.step(0.02);
  return 0;
}
