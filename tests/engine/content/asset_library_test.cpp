// The asset library: one load per name, kinds, and failures that say why.
#include "engine/content/asset_library.h"

#include <gtest/gtest.h>

#include "tests/engine/content/content_test_components.h"

namespace dq::test {
namespace {

class TestSound final : public Asset {
 public:
  using Asset::Asset;
  // Must match the kind name used with the library: add() takes no kind argument, and a resolver's
  // result is checked against it.
  const char* kind() const override { return "sound"; }
};

TEST(AssetLibrary, ResolvesOnceAndSharesTheAsset) {
  AssetLibrary assets;
  int loads = 0;
  assets.registerKind("material",
                      [&](const std::string& name, std::string&) -> std::shared_ptr<Asset> {
                        ++loads;
                        return std::make_shared<TestMaterial>(name);
                      });
  std::string error;
  auto a = assets.get("material", "Sand", error);
  // The typed form asks for the same kind and name, so it must return the object the first call
  // loaded and leave the counter at 1.
  auto b = assets.get<TestMaterial>("material", "Sand", error);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(assets.kinds(), std::vector<std::string>{"material"});

  // Both handles have to go before releaseUnused, since an asset still held outside the library
  // counts as used. The next get then has to run the resolver again.
  a.reset();
  b.reset();
  assets.releaseUnused();
  EXPECT_EQ(assets.loadedCount(), 0u);
  EXPECT_NE(assets.get("material", "Sand", error), nullptr);
  EXPECT_EQ(loads, 2);
}

TEST(AssetLibrary, ReadyMadeAssetsNeedNoResolver) {
  AssetLibrary assets;
  auto clip = std::make_shared<TestSound>("Splash");
  assets.add(clip);
  std::string error;
  EXPECT_EQ(assets.get("sound", "Splash", error), clip);
  // A kind counts as known through its resolver; adding a finished asset does not register one.
  EXPECT_FALSE(assets.hasKind("sound"));
}

TEST(AssetLibrary, FailuresSayWhy) {
  AssetLibrary assets;
  assets.registerKind("material",
                      [](const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
                        // Returning null without a message leaves the library to supply its own
                        // "no material 'Quiet'".
                        if (name == "Quiet") return nullptr;
                        // A resolver may return any Asset, so the library has to compare the
                        // result's kind with the one asked for.
                        if (name == "Wrong") return std::make_shared<TestSound>(name);
                        err = "material file '" + name + "' is corrupt";
                        return nullptr;
                      });
  assets.registerKind("sound",
                      [&](const std::string& name, std::string& err) -> std::shared_ptr<Asset> {
                        // The nested request comes while the first is still unresolved. Without a
                        // check for that, the two would call each other until the stack ran out.
                        return assets.get("sound", name, err);  // asks for itself
                      });
  struct Case {
    const char* kind;
    const char* name;
    const char* message;
  };
  for (const Case& c : {
           Case{"mesh", "Quad", "unknown asset kind 'mesh' (kinds: material, sound)"},
           Case{"material", "Mud", "material file 'Mud' is corrupt"},
           Case{"material", "Quiet", "no material 'Quiet'"},
           Case{"material", "Wrong", "the material resolver gave 'Wrong' as a sound"},
           Case{"sound", "Echo", "sound 'Echo' needs itself while it loads"},
       }) {
    // A fresh string for each case, so no message can be left over from the one before.
    std::string error;
    EXPECT_EQ(assets.get(c.kind, c.name, error), nullptr) << c.name;
    EXPECT_EQ(error, c.message);
  }
  std::string error;
  // An asset added by hand is found before the resolver is tried, so the self-requesting "sound"
  // resolver does not run here. The typed get then fails on the class and gives null with a
  // message.
  assets.add(std::make_shared<TestSound>("Splash"));
  EXPECT_EQ(assets.get<TestMaterial>("sound", "Splash", error), nullptr);
  EXPECT_EQ(error, "sound 'Splash' is not of the class needed");
}

}  // namespace
}  // namespace dq::test
