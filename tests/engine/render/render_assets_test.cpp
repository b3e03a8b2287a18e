// Content files for rendering through the asset library: good files, missing and broken ones
// (a stand-in and exactly one warning naming the file), materials sharing library textures.
#include "engine/render/render_assets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/asset_library.h"
#include "engine/core/log.h"
#include "engine/geometry/mesh.h"
#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq {
namespace {

namespace fs = std::filesystem;

// Every test gets its own content folder and library, so nothing cached or warned about in one
// test can affect another. Members are destroyed in reverse order, so the library goes before the
// folder it reads from.
class RenderAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content = folder.path() / "content";
    for (const char* sub : {"textures", "meshes", "materials", "sprites"})
      fs::create_directories(content / sub);
    registerRenderAssets(library, content);
  }
  void write(const std::string& rel, const std::string& text) {
    test::writeBytes(content / rel, text);
  }
  void writePng(const std::string& rel, int w, int h, uint8_t grey) {
    std::string err;
    std::vector<uint8_t> px(size_t(w * h) * 4, grey);
    // ASSERT needs a function returning void, and a failure here leaves only this helper, not the
    // test that called it. All four channels get the same value, alpha included.
    ASSERT_TRUE(writePngFile((content / rel).string(), w, h, px, true, err)) << err;
  }
  template <class A>
  std::shared_ptr<A> get(const char* kind, const std::string& name) {
    std::string err;
    auto a = library.get<A>(kind, name, err);
    EXPECT_TRUE(a) << kind << " '" << name << "': " << err;
    return a;
  }
  // Looks at the first pixel only: strong red and blue with no green at all.
  static bool isMagenta(const Texture& t) {
    const auto& p = t.pixels();
    return !p.empty() && p[0] > 100 && p[1] == 0 && p[2] > 100;
  }

  test::TempFolder folder;
  fs::path content;
  AssetLibrary library;
};

TEST_F(RenderAssetsTest, TexturesLoadFromPngAndBuiltinsAreMadeInCode) {
  writePng("textures/sand.png", 8, 4, 200);
  auto sand = get<Texture>("texture", "sand");
  EXPECT_EQ(sand->width(), 8);
  EXPECT_EQ(sand->height(), 4);
  // The first byte is the red channel, and the grey of 200 must come back unchanged, with no
  // colour conversion on the way.
  EXPECT_EQ(sand->pixels()[0], 200);
  EXPECT_FALSE(sand->isPlaceholder());
  EXPECT_EQ(get<Texture>("texture", "sand"), sand) << "loaded once, shared";
  // No files with these names exist in the content folder, so these textures can only come from
  // code.
  for (const char* b :
       {"builtin/checker", "builtin/noise", "builtin/gradient", "builtin/white", "builtin/dot"}) {
    auto t = get<Texture>("texture", b);
    EXPECT_GT(t->width(), 0) << b;
    EXPECT_EQ(t->name(), b);
  }
}

TEST_F(RenderAssetsTest, MissingOrBrokenTextureGivesTheMagentaPlaceholderAndOneWarning) {
  write("textures/broken.png", "not a png at all");
  LogCapture cap;
  auto missing = get<Texture>("texture", "nope");
  auto again = get<Texture>("texture", "nope");
  auto broken = get<Texture>("texture", "broken");
  ASSERT_TRUE(missing && broken);
  EXPECT_EQ(missing, again);
  EXPECT_TRUE(missing->isPlaceholder());
  EXPECT_TRUE(isMagenta(*missing));
  EXPECT_TRUE(broken->isPlaceholder());
  // Three requests give two lines because the placeholder is cached under its name: the second
  // request for nope finds it and does not try the file again. The lines follow the order of the
  // requests.
  ASSERT_EQ(cap.lines().size(), 2u) << "one warning per file, however often it is asked for";
  EXPECT_EQ(cap.lines()[0].level, LogLevel::Warning);
  EXPECT_NE(cap.lines()[0].text.find("content/textures/nope.png"), std::string::npos)
      << cap.lines()[0].text;
  EXPECT_NE(cap.lines()[1].text.find("content/textures/broken.png"), std::string::npos)
      << cap.lines()[1].text;
}

TEST_F(RenderAssetsTest, MeshesFromObjJsonAndBuiltins) {
  write("meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  write("meshes/dunes.json", R"({"type": "terrain", "size": [50, 4, 50], "cells": 10})");
  // The heightmap sits next to the mesh file, because its name is looked up in the meshes folder
  // and not among the textures. Every pixel is 255, so the whole terrain stands at full height.
  writePng("meshes/height.png", 4, 4, 255);
  write("meshes/mound.json",
        R"({"type": "terrain", "heightmap": "height.png", "size": [10, 2, 10], "cells": 4})");
  write("meshes/slab.json", R"({"type": "box", "size": [4, 0.5, 2]})");
  LogCapture cap;
  EXPECT_EQ(get<Mesh>("mesh", "tri")->triangleCount(), 1u);
  // 10 × 10 cells with two triangles each.
  EXPECT_EQ(get<Mesh>("mesh", "dunes")->triangleCount(), 200u);
  // White means the full height given in size, which is 2.
  EXPECT_NEAR(get<Mesh>("mesh", "mound")->boundsMax().y, 2.0f, 1e-4f);
  // Boxes are centred on the origin, so a width of 4 reaches to x = 2.
  EXPECT_NEAR(get<Mesh>("mesh", "slab")->boundsMax().x, 2.0f, 1e-5f);
  EXPECT_EQ(get<Mesh>("mesh", "builtin/cube")->triangleCount(), 12u);
  EXPECT_EQ(get<Mesh>("mesh", "builtin/cylinder")->name(), "builtin/cylinder");
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(RenderAssetsTest, MeshCountsOutsideTheirRangeAreBroughtInWithAWarningEach) {
  write("meshes/thin.json", R"({"type": "cylinder", "segments": 2})");
  write("meshes/ball.json", R"({"type": "sphere", "segments": 100000, "rings": 1})");
  // Sits exactly on both lower limits, so it must not warn; the limits themselves are allowed.
  write("meshes/fine.json", R"({"type": "sphere", "segments": 3, "rings": 2})");
  LogCapture cap;
  // Brought up to 3 segments, the sides give 3 × 2 triangles and the two caps 3 each, 12 in all.
  EXPECT_EQ(get<Mesh>("mesh", "thin")->triangleCount(), 12u) << "3 sides and two 3-piece caps";
  get<Mesh>("mesh", "ball");
  get<Mesh>("mesh", "fine");
  // One line from thin and two from ball, whose segments and rings are each corrected and reported
  // on their own.
  ASSERT_EQ(cap.lines().size(), 3u);
  EXPECT_TRUE(cap.contains("meshes/thin.json: segments 2 is outside 3 to 1024; using 3")) << cap.texts()[0];
  EXPECT_TRUE(cap.contains("meshes/ball.json: segments 100000 is outside 3 to 1024; using 1024"));
  EXPECT_TRUE(cap.contains("meshes/ball.json: rings 1 is outside 2 to 1024; using 2"));
}

TEST_F(RenderAssetsTest, MissingOrBrokenMeshGivesACubeAndOneWarningNamingTheFile) {
  // Only one vertex exists when the face is read, so index 2 is the first one out of range, and
  // the parser's line and reason must reach the warning.
  write("meshes/bad.obj", "v 0 0 0\nf 1 2 3\n");
  write("meshes/odd.json", R"({"type": "torus"})");
  LogCapture cap;
  auto missing = get<Mesh>("mesh", "ghost");
  // Asked for again to show that the cached cube adds no second warning.
  get<Mesh>("mesh", "ghost");
  auto bad = get<Mesh>("mesh", "bad");
  auto odd = get<Mesh>("mesh", "odd");
  for (auto* m : {missing.get(), bad.get(), odd.get()}) {
    EXPECT_TRUE(m->isPlaceholder());
    EXPECT_EQ(m->triangleCount(), 12u) << "a cube";
  }
  ASSERT_EQ(cap.lines().size(), 3u);
  // With neither an OBJ nor a JSON file of that name, the warning names the OBJ path.
  EXPECT_NE(cap.lines()[0].text.find("content/meshes/ghost.obj (file not found)"),
            std::string::npos)
      << cap.lines()[0].text;
  EXPECT_NE(
      cap.lines()[1].text.find("content/meshes/bad.obj (line 2: vertex index '2' out of range)"),
      std::string::npos)
      << cap.lines()[1].text;
  EXPECT_NE(cap.lines()[2].text.find("content/meshes/odd.json (unknown type 'torus')"),
            std::string::npos)
      << cap.lines()[2].text;
}

TEST_F(RenderAssetsTest, MaterialFileSetsEverythingAndSharesLibraryTextures) {
  writePng("textures/sand.png", 2, 2, 180);
  // Covers each kind of entry: "texture" fills the main slot with its scale and offset, while
  // "textures", "colors" and "floats" are keyed by property name. Colours may leave out alpha,
  // which then becomes 1.
  write("materials/seabed.json", R"({
    "shading": "lit",
    "color": [0.8, 0.7, 0.5],
    "texture": {"name": "sand", "scale": [20, 20], "offset": [0.5, 0]},
    "textures": {"_DetailAlbedoMap": {"name": "builtin/noise", "scale": [80, 80]}},
    "keywords": ["_DETAIL_MULX2"],
    "colors": {"_EmissionColor": [0.1, 0, 0, 1]},
    "floats": {"_Glossiness": 0.4},
    "transparent": false,
    "doubleSided": true
  })");
  write("materials/sky.json",
        R"({"shading": "sky", "color": [0, 0, 0.5], "colors": {"_HorizonColor": [0, 0.5, 0.5]}})");
  LogCapture cap;
  auto m = get<Material>("material", "seabed");
  EXPECT_EQ(m->shading, Shading::Lit);
  EXPECT_EQ(m->color(), glm::vec4(0.8f, 0.7f, 0.5f, 1));
  // Pointer equality holds because the material asked the library for its texture, so a later
  // request by name finds the same object.
  EXPECT_EQ(m->mainTexture(), get<Texture>("texture", "sand"))
      << "the library's texture, not a copy";
  EXPECT_EQ(m->mainTextureScale(), glm::vec2(20));
  EXPECT_EQ(m->mainTextureOffset(), glm::vec2(0.5f, 0));
  EXPECT_EQ(m->getTexture("_DetailAlbedoMap"), get<Texture>("texture", "builtin/noise"));
  EXPECT_EQ(m->getTextureScale("_DetailAlbedoMap"), glm::vec2(80));
  EXPECT_TRUE(m->isKeywordEnabled("_DETAIL_MULX2"));
  EXPECT_EQ(m->getColor("_EmissionColor"), glm::vec4(0.1f, 0, 0, 1));
  EXPECT_EQ(m->getFloat("_Glossiness"), 0.4f);
  EXPECT_TRUE(m->doubleSided);
  EXPECT_FALSE(m->isPlaceholder());
  auto sky = get<Material>("material", "sky");
  EXPECT_EQ(sky->shading, Shading::Sky);
  EXPECT_EQ(sky->getColor("_HorizonColor"), glm::vec4(0, 0.5f, 0.5f, 1));
  // The message is only built when the check fails, so lines()[0] is never read from an empty
  // list.
  EXPECT_TRUE(cap.lines().empty()) << cap.lines()[0].text;
}

TEST_F(RenderAssetsTest, BadMaterialsFallBackWithOneWarningEach) {
  // Cut off in the middle, so nothing in it can be used and the whole material becomes the
  // placeholder.
  write("materials/garbled.json", "{ \"color\": [1, 0, ");
  // Valid JSON with a colour that is not a list, an unknown shading and a texture that does not
  // exist; only the scale is good.
  write("materials/sloppy.json",
        R"({"color": "red", "shading": "toon", "scale": [2, 2], "texture": "nothere"})");
  LogCapture cap;
  auto missing = get<Material>("material", "absent");
  auto garbled = get<Material>("material", "garbled");
  auto sloppy = get<Material>("material", "sloppy");
  EXPECT_TRUE(missing->isPlaceholder());
  EXPECT_TRUE(isMagenta(*missing->mainTexture()));
  EXPECT_TRUE(garbled->isPlaceholder());
  EXPECT_FALSE(sloppy->isPlaceholder()) << "bad entries are skipped, the rest applies";
  EXPECT_EQ(sloppy->mainTextureScale(), glm::vec2(2));
  EXPECT_TRUE(sloppy->mainTexture()->isPlaceholder()) << "its missing texture is the magenta one";
  const auto texts = cap.texts();
  // Three materials give four lines because the missing texture warns for itself. It comes before
  // sloppy's own line, since the texture is loaded while the material is still being read. The bad
  // colour and the bad shading share that one line.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_NE(texts[0].find("content/materials/absent.json"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("content/materials/garbled.json is not a JSON object"), std::string::npos)
      << texts[1];
  EXPECT_NE(texts[2].find("content/textures/nothere.png"), std::string::npos) << texts[2];
  EXPECT_NE(texts[3].find("content/materials/sloppy.json: \"color\" needs 3 or 4 numbers"),
            std::string::npos)
      << texts[3];
}

TEST_F(RenderAssetsTest, SpritesAreRectanglesOfLibraryTextures) {
  writePng("textures/ui.png", 200, 100, 255);
  write("sprites/button.json", R"({"texture": "ui", "rect": [50, 0, 100, 50]})");
  auto button = get<Sprite>("sprite", "button");
  EXPECT_EQ(button->texture, get<Texture>("texture", "ui"));
  // The rect is x, y, width and height in pixels, and uvRect holds the two corners as fractions of
  // the 200 × 100 texture: 50/200 = 0.25 and 0, then (50 + 100)/200 = 0.75 and 50/100 = 0.5.
  EXPECT_EQ(button->uvRect, glm::vec4(0.25f, 0, 0.75f, 0.5f));
  // Worked back from the uv corners and the texture's size: half of 200 by half of 100.
  EXPECT_EQ(button->pixelSize(), glm::vec2(100, 50));
  // There is no sprites/ui.json, so the name falls through to the texture called ui and covers all
  // of it, sharing the texture the button already uses.
  auto whole = get<Sprite>("sprite", "ui");
  EXPECT_EQ(whole->uvRect, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(whole->texture, button->texture);
}

}  // namespace
}  // namespace dq
