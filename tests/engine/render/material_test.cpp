// Materials: properties, keywords, clones; mesh renderers sharing a material versus taking their
// own.
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/render/generated_textures.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

// An unset property never fails a read: colours and floats give back the caller's fallback, a
// texture slot is null, and its scale of 1 and offset of 0 leave texture coordinates as they are.
TEST(MaterialTest, PropertiesHaveDefaultsAndKeepWhatIsSet) {
  Material m("paint");
  EXPECT_EQ(m.color(), glm::vec4(1));
  EXPECT_FALSE(m.hasColor("_EmissionColor"));
  EXPECT_EQ(m.getColor("_EmissionColor", {1, 2, 3, 4}), glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(m.getTexture("_MainTex"), nullptr);
  EXPECT_EQ(m.getTextureScale("_MainTex"), glm::vec2(1));
  EXPECT_EQ(m.getTextureOffset("_MainTex"), glm::vec2(0));

  auto tex = makeCheckerTexture("c");
  m.setColor({0.2f, 0.3f, 0.4f, 1});
  m.setColor("_HorizonColor", {1, 0, 0, 1});
  m.setMainTexture(tex);
  // Written by slot name here and read back below through mainTextureOffset(), so the named and
  // the main accessors must reach the same slot.
  m.setTextureOffset("_MainTex", {0.5f, 0.25f});
  m.setTextureScale("_DetailAlbedoMap", {8, 8});  // a slot can get its scale before its texture
  m.setTexture("_DetailAlbedoMap", tex);
  m.setFloat("_Glossiness", 0.7f);
  EXPECT_EQ(m.color(), glm::vec4(0.2f, 0.3f, 0.4f, 1));
  EXPECT_EQ(m.getColor("_HorizonColor"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m.mainTexture(), tex);
  EXPECT_EQ(m.mainTextureOffset(), glm::vec2(0.5f, 0.25f));
  EXPECT_EQ(m.getTextureScale("_DetailAlbedoMap"), glm::vec2(8));
  EXPECT_EQ(m.getTexture("_DetailAlbedoMap"), tex);
  EXPECT_EQ(m.getFloat("_Glossiness"), 0.7f);
  EXPECT_EQ(m.getFloat("_Missing", -1.0f), -1.0f);
}

TEST(MaterialTest, KeywordsSwitchOnAndOff) {
  Material m("detail");
  EXPECT_FALSE(m.isKeywordEnabled("_DETAIL_MULX2"));
  m.enableKeyword("_DETAIL_MULX2");
  // Enabling twice must still be undone by the single disable below, so keywords behave as a set
  // and not as a counter.
  m.enableKeyword("_DETAIL_MULX2");
  EXPECT_TRUE(m.isKeywordEnabled("_DETAIL_MULX2"));
  m.disableKeyword("_DETAIL_MULX2");
  EXPECT_FALSE(m.isKeywordEnabled("_DETAIL_MULX2"));
  m.disableKeyword("_NEVER_ON");  // harmless
}

TEST(MaterialTest, CloneCopiesEverythingAndThenStandsAlone) {
  // Shading, a flag, a colour, a texture offset and a keyword are each set on the source, so a
  // clone that forgot to carry one of these kinds over has something to lose.
  Material m("body", Shading::Unlit);
  m.transparent = true;
  m.setColor({1, 0, 0, 1});
  m.setMainTextureOffset({1, 2});
  m.enableKeyword("K");
  auto c = m.clone();
  EXPECT_EQ(c->name(), "body (Instance)");
  EXPECT_EQ(c->shading, Shading::Unlit);
  EXPECT_TRUE(c->transparent);
  EXPECT_EQ(c->color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(c->mainTextureOffset(), glm::vec2(1, 2));
  EXPECT_TRUE(c->isKeywordEnabled("K"));
  // The clone is edited and the source read afterwards; if the two shared their colour or keyword
  // storage, the source would turn green or lose K.
  c->setColor({0, 1, 0, 1});
  c->disableKeyword("K");
  EXPECT_EQ(m.color(), glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(m.isKeywordEnabled("K"));
}

// Gives every renderer made by addRenderer the same material pointer, so tests can tell sharing
// from cloning by comparing pointers. Tests keep the returned references while adding more
// objects, so a component must stay at its address as the world grows.
class RendererMaterialTest : public ::testing::Test {
 protected:
  MeshRenderer& addRenderer(const char* name) {
    auto* r = world.createGameObject(name).addComponent<MeshRenderer>();
    r->setSharedMaterial(shared);
    return *r;
  }
  World world;
  std::shared_ptr<Material> shared = std::make_shared<Material>("BikePaint");
};

TEST_F(RendererMaterialTest, ChangingTheSharedMaterialChangesEveryRendererThatUsesIt) {
  MeshRenderer& a = addRenderer("a");
  MeshRenderer& b = addRenderer("b");
  a.sharedMaterial()->setColor({0, 0, 1, 1});
  EXPECT_EQ(b.sharedMaterial()->color(), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
}

TEST_F(RendererMaterialTest, TakingItsOwnMaterialClonesOnceAndLeavesTheOthersAlone) {
  MeshRenderer& a = addRenderer("a");
  MeshRenderer& b = addRenderer("b");
  EXPECT_FALSE(a.hasOwnMaterial());
  // The first call clones the shared material and puts the clone in the renderer's slot; later
  // calls find that clone and return it.
  auto own = a.material();
  EXPECT_TRUE(a.hasOwnMaterial());
  EXPECT_NE(own, shared);
  EXPECT_EQ(a.material(), own) << "the same instance on later calls";
  EXPECT_EQ(a.sharedMaterial(), own) << "it now draws with its own instance";
  own->setColor({1, 0, 0, 1});
  EXPECT_EQ(shared->color(), glm::vec4(1)) << "the shared material is untouched";
  EXPECT_EQ(b.sharedMaterial(), shared);

  a.setSharedMaterial(shared);  // giving it a material again drops the instance
  EXPECT_FALSE(a.hasOwnMaterial());
  EXPECT_EQ(a.sharedMaterial(), shared);
}

TEST_F(RendererMaterialTest, OwnMaterialOfARendererWithoutOneStartsFromTheDefault) {
  auto* r = world.createGameObject("bare").addComponent<MeshRenderer>();
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  EXPECT_EQ(r->materialForSubmesh(0), nullptr);
  auto m = r->material();
  ASSERT_NE(m, nullptr);
  // Handing out the default itself would let one renderer's colour change reach everything else
  // that draws with it, so the renderer must get a copy.
  EXPECT_NE(m, defaultMaterial());
  EXPECT_EQ(m->color(), defaultMaterial()->color());
}

TEST_F(RendererMaterialTest, SubmeshesUseTheirMaterialOrTheLastOne) {
  MeshRenderer& r = addRenderer("multi");
  auto glass = std::make_shared<Material>("Glass");
  r.setSharedMaterials({shared, glass});
  EXPECT_EQ(r.materialForSubmesh(0), shared.get());
  EXPECT_EQ(r.materialForSubmesh(1), glass.get());
  // An index past the end falls back to the last entry: with two materials, submesh 5 uses entry
  // 1.
  EXPECT_EQ(r.materialForSubmesh(5), glass.get());
  // Ownership is kept per slot: cloning slot 1 leaves slot 0 on the shared material.
  auto own = r.material(1);
  EXPECT_EQ(r.materialForSubmesh(1), own.get());
  EXPECT_FALSE(r.hasOwnMaterial(0));
}

}  // namespace
}  // namespace dq
