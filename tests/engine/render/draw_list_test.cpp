// What the renderer draws: visible renderers grouped into instanced draws, culling, transparent
// order, and the order of cameras. No GL needed.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <map>
#include <set>

#include "engine/render/camera.h"
#include "engine/render/contact_shadow.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

// Checks which draws a DrawList makes from a World, and how cameras order themselves and map
// points to the screen, with no window or GL context. The fixture tests fill the world through
// add(), call build() to collect it into the one DrawList, then read groups(); a group's first and
// count select its range in instances(). The list holds the result of its last build, so a test
// that changes the world builds again before it looks. The camera tests at the end make their own
// World and leave the list alone.
class DrawListTest : public ::testing::Test {
 protected:
  // Makes a new object per call, so each renderer has its own transform. A null mesh or material
  // is passed on as it is, which some tests rely on. Tests keep the returned reference while they
  // add more renderers, so a component must stay at its address as the world grows.
  MeshRenderer& add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                    glm::vec3 pos) {
    GameObject& o = world.createGameObject("r");
    o.transform().setPosition(pos);
    auto* r = o.addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->setSharedMaterial(mat);
    return *r;
  }
  // Names no pass and no contact shadows, so it builds the camera's list; tests of the shadow pass
  // call list.build themselves.
  void build() { list.build(RenderScene::of(world), viewProj, eye); }
  // Counts instances over the groups, not renderers: a renderer whose mesh has two submeshes lands
  // in two groups and counts twice.
  size_t total() const {
    size_t n = 0;
    for (auto& g : list.groups()) n += g.count;
    return n;
  }

  World world;
  DrawList list;
  // A camera at the origin looking along +Z.
  glm::vec3 eye{0, 0, 0};
  // Uses eye in its initialiser, so eye has to be declared before it. With 60 degrees of vertical
  // view at 16:9, the half height at depth 10 is 10 * tan(30°) = 5.77 and the half width 10.26;
  // the positions in the tests are chosen against these limits.
  glm::mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) *
                       glm::lookAtLH(eye, glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
};

TEST_F(DrawListTest, TwoThousandRenderersOfFourMeshesAndFiveMaterialsMakeTwentyGroups) {
  std::vector<std::shared_ptr<Mesh>> meshes;
  std::vector<std::shared_ptr<Material>> mats;
  // The four meshes hold the same box but are separate objects, so the groups must follow the
  // identity of the mesh and not its contents.
  for (int i = 0; i < 4; ++i)
    meshes.push_back(std::make_shared<Mesh>("m" + std::to_string(i), MeshBuilder::box()));
  for (int i = 0; i < 5; ++i) mats.push_back(std::make_shared<Material>("c" + std::to_string(i)));
  std::map<std::pair<const Mesh*, const Material*>, std::set<float>> expected;
  for (int i = 0; i < 2000; ++i) {
    // Keeps each box in view and gives each its own z, which later identifies the instance. For i
    // = 57 this is x = 17 - 20 = -3, y = 1 - 5 = -4 and z = 30.57.
    const glm::vec3 pos(float(i % 40) - 20, float(i / 40 % 10) - 5, 30.0f + float(i) * 0.01f);
    // The pair repeats after 20 renderers, so each of the 4 * 5 pairs is used 2000 / 20 = 100
    // times. For i = 7 it is mesh 3 with material 1. Neighbours in creation order never share a
    // pair, so grouping has to gather instances from across the whole world.
    add(meshes[size_t(i % 4)], mats[size_t(i / 4 % 5)], pos);
    expected[{meshes[size_t(i % 4)].get(), mats[size_t(i / 4 % 5)].get()}].insert(pos.z);
  }
  build();
  ASSERT_EQ(list.groups().size(), 20u);
  EXPECT_EQ(list.visible(), 2000u);
  EXPECT_EQ(list.culled(), 0u);
  // Running sum of the counts so far; a gap or an overlap between two groups' ranges makes the
  // next first differ from it.
  uint32_t next = 0;
  for (const DrawGroup& g : list.groups()) {
    EXPECT_EQ(g.first, next) << "instances of a group are contiguous and in group order";
    next += g.count;
    EXPECT_EQ(g.count, 100u);
    EXPECT_FALSE(g.transparent);
    // Column 3 of the model matrix is the translation, so its z is looked up among those recorded
    // for this mesh and material. The comparison is exact, so the position must reach the matrix
    // unrounded.
    const auto& zs = expected[{g.mesh, g.material}];
    for (uint32_t i = g.first; i < g.first + g.count; ++i)
      EXPECT_EQ(zs.count(list.instances()[i].model[3].z), 1u) << "instance in the wrong group";
  }
}

TEST_F(DrawListTest, OwnMaterialInstancesAndSubmeshesSplitGroups) {
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  auto paint = std::make_shared<Material>("paint");
  add(box, paint, {0, 0, 10});
  add(box, paint, {1, 0, 10});
  MeshRenderer& own = add(box, paint, {2, 0, 10});
  // material() gives this renderer an instance of its own, which sharedMaterial() returns from
  // then on. The other two boxes stay together under paint, and the third needs a draw of its own
  // because the material pointer differs.
  own.material()->setColor({1, 0, 0, 1});
  build();
  ASSERT_EQ(list.groups().size(), 2u);
  EXPECT_EQ(list.groups()[0].count, 2u);
  EXPECT_EQ(list.groups()[0].material, paint.get());
  EXPECT_EQ(list.groups()[1].material, own.sharedMaterial().get());

  MeshData two = MeshBuilder::box();
  // Two index ranges, 0 to 17 and 18 to 35, six triangles each. The material at the same position
  // in setSharedMaterials belongs to each range.
  two.submeshes = {{0, 18}, {18, 18}};
  auto split = std::make_shared<Mesh>("split", two);
  auto glass = std::make_shared<Material>("glass");
  MeshRenderer& r = add(split, paint, {0, 1, 10});
  r.setSharedMaterials({paint, glass});
  build();
  // The two groups from before plus one per submesh. Submesh 0 also uses paint, but its mesh is
  // another one, so it can't join the boxes' group.
  ASSERT_EQ(list.groups().size(), 4u);
  std::map<uint32_t, const Material*> splitGroups;  // submesh -> material
  for (const DrawGroup& g : list.groups())
    if (g.mesh == split.get()) splitGroups[g.submesh] = g.material;
  EXPECT_EQ(splitGroups, (std::map<uint32_t, const Material*>{{0, paint.get()}, {1, glass.get()}}));
}

TEST_F(DrawListTest, OpaqueGroupsGoNearToFarWithWhatSurroundsTheCameraLast) {
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  auto ground = std::make_shared<Mesh>("ground", MeshBuilder::plane({400, 400}));
  auto far = std::make_shared<Material>("far"), near = std::make_shared<Material>("near");
  auto sand = std::make_shared<Material>("sand");
  // Its centre is only 2 units from the eye, nearer than the box at 5, so sorting by the distance
  // to the centre alone would draw it first. Drawing such a surface last lets the depth test
  // reject the parts already covered by nearer objects.
  add(ground, sand, {0, -2, 0});  // enabled first, but the camera stands inside its bounds
  // Added before the near box, so an order that merely follows creation would fail below.
  add(box, far, {0, 0, 80});
  add(box, near, {0, 0, 5});
  add(box, far, {0, 0, 90});
  build();
  ASSERT_EQ(list.groups().size(), 3u);
  EXPECT_EQ(list.groups()[0].material, near.get());
  EXPECT_EQ(list.groups()[1].material, far.get());
  EXPECT_EQ(list.groups()[2].material, sand.get());
  EXPECT_TRUE(list.groups()[2].aroundEye);
}

TEST_F(DrawListTest, HiddenDisabledEmptyAndOutOfViewRenderersAreNotDrawn) {
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  auto paint = std::make_shared<Material>("paint");
  add(box, paint, {0, 0, 10});
  MeshRenderer& disabled = add(box, paint, {0, 0, 11});
  // Switches off the component, while the next case switches off the whole game object; either
  // must keep the renderer out of the list.
  disabled.setEnabled(false);
  MeshRenderer& hidden = add(box, paint, {0, 0, 12});
  hidden.gameObject().setActive(false);
  add(nullptr, paint, {0, 0, 13});
  add(box, paint, {0, 0, -10});   // behind the camera
  add(box, paint, {500, 0, 10});  // far to the right
  add(box, paint, {0, 0, 2000});  // beyond the far plane
  build();
  EXPECT_EQ(total(), 1u);
  // Counts just the three that failed the view test. The disabled, the inactive and the meshless
  // renderer are passed over without being counted as culled.
  EXPECT_EQ(list.culled(), 3u);

  disabled.setEnabled(true);
  hidden.gameObject().setActive(true);
  build();
  EXPECT_EQ(total(), 3u);
}

TEST_F(DrawListTest, LargeObjectsStayVisibleWhileTheirCentreIsOutOfView) {
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  // At depth 10 the view ends at x = 10.26, so a box centred at 60 is outside until it is scaled
  // up. The position stays the same between the two builds, so only the scale can bring it into
  // view.
  MeshRenderer& wide = add(box, std::make_shared<Material>("p"), {60, 0, 10});
  build();
  EXPECT_EQ(total(), 0u);
  wide.transform().setLocalScale({200, 1, 1});
  build();
  EXPECT_EQ(total(), 1u) << "the bounding sphere grows with the scale";
}

TEST_F(DrawListTest, TransparentGroupsComeLastFromFarToNear) {
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  auto glassNear = std::make_shared<Material>("glassNear");
  glassNear->transparent = true;
  auto glassFar = std::make_shared<Material>("glassFar");
  glassFar->transparent = true;
  auto opaque = std::make_shared<Material>("opaque");
  // Blending needs what lies behind to be drawn first, within a group as well as between groups.
  // The depths 5, 8, 6 are added out of order and must come out as 8, 6, 5. The opaque box at 20
  // lies between the two glass groups in depth, yet goes before both.
  add(box, glassNear, {0, 0, 5});
  add(box, glassNear, {0, 0, 8});
  add(box, glassNear, {0, 0, 6});
  add(box, glassFar, {0, 0, 50});
  add(box, opaque, {0, 0, 20});
  build();
  ASSERT_EQ(list.groups().size(), 3u);
  EXPECT_EQ(list.groups()[0].material, opaque.get());
  EXPECT_EQ(list.groups()[1].material, glassFar.get());
  EXPECT_EQ(list.groups()[2].material, glassNear.get());
  const DrawGroup& g = list.groups()[2];
  std::vector<float> zs;
  for (uint32_t i = g.first; i < g.first + g.count; ++i)
    zs.push_back(list.instances()[i].model[3].z);
  EXPECT_EQ(zs, (std::vector<float>{8, 6, 5}));
}

TEST_F(DrawListTest, SpritesGroupByTextureWithTheirColourAndRectangle) {
  // Four bytes per pixel. Each sprite below covers half of the 200 pixel width, so it is 100 by
  // 100 pixels.
  auto atlas =
      std::make_shared<Texture>("atlas", 200, 100, std::vector<uint8_t>(200 * 100 * 4, 255));
  auto other = std::make_shared<Texture>("other", 4, 4, std::vector<uint8_t>(64, 255));
  // The rectangle is given as x0, y0, x1, y1 in fractions of the texture: this one is the left
  // half, the next one the right half.
  auto left = std::make_shared<Sprite>("left", atlas, glm::vec4(0, 0, 0.5f, 1));
  auto right = std::make_shared<Sprite>("right", atlas, glm::vec4(0.5f, 0, 1, 1));
  auto lone = std::make_shared<Sprite>("lone", other);
  auto addSprite = [&](const std::shared_ptr<Sprite>& s, glm::vec3 pos, glm::vec4 color) {
    GameObject& o = world.createGameObject("s");
    o.transform().setPosition(pos);
    auto* r = o.addComponent<SpriteRenderer>();
    r->sprite = s;
    r->color = color;
    return r;
  };
  addSprite(left, {0, 0, 10}, {1, 0, 0, 1});
  addSprite(right, {1, 0, 10}, {0, 1, 0, 1});
  addSprite(lone, {0, 0, 30}, {1, 1, 1, 1});
  build();
  ASSERT_EQ(list.groups().size(), 2u);
  // Sprites are blended and so go far to near: the lone one at 30 comes first and the atlas pair
  // at 10 second.
  const DrawGroup& near = list.groups()[1];
  EXPECT_TRUE(near.transparent);
  EXPECT_EQ(near.texture, atlas.get());
  EXPECT_EQ(near.count, 2u);
  // Both sprites use the same quad and differ only in per-instance data, which is what lets them
  // share one draw despite different rectangles and colours.
  EXPECT_EQ(near.mesh, spriteQuadMesh().get());
  std::set<std::pair<float, float>> seen;  // (uv x0, red)
  for (uint32_t i = near.first; i < near.first + near.count; ++i) {
    const InstanceData& d = list.instances()[i];
    // Keeps the two values as a pair, so a colour that ends up on the other sprite's rectangle is
    // noticed: left must be (0, 1) and right (0.5, 0).
    seen.insert({d.uvRect.x, d.color.r});
    EXPECT_NEAR(d.model[0].x, 1.0f, 1e-5f) << "100 px wide at 100 px per unit";
    EXPECT_NEAR(d.model[1].y, 1.0f, 1e-5f);
  }
  EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{0.0f, 1.0f}, {0.5f, 0.0f}}));
}

TEST_F(DrawListTest, SkyMaterialsAreNotDrawnAsSurfaces) {
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  add(box, std::make_shared<Material>("sky", Shading::Sky), {0, 0, 10});
  // Stays in the list so that the single group left can be told apart from an empty result.
  MeshRenderer& bare = add(box, nullptr, {0, 0, 12});
  build();
  ASSERT_EQ(list.groups().size(), 1u);
  EXPECT_EQ(list.groups()[0].material, defaultMaterial().get())
      << "a renderer without material draws the default";
  (void)bare;
}

TEST_F(DrawListTest, ShadowCastersAreOpaqueLitSubmeshesOfRenderersThatCast) {
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  auto makeMat = [](const char* name, Shading shading, bool transparent, bool doubleSided) {
    auto m = std::make_shared<Material>(name, shading);
    m->transparent = transparent;
    m->doubleSided = doubleSided;
    return m;
  };
  auto paint = makeMat("paint", Shading::Lit, false, false);
  auto chrome = makeMat("chrome", Shading::Lit, false, false);
  auto leaf = makeMat("leaf", Shading::Lit, false, true);
  auto glow = makeMat("glow", Shading::Unlit, false, false);
  auto beam = makeMat("beam", Shading::Lit, true, false);
  auto dome = makeMat("dome", Shading::Unlit, true, true);
  // Two opaque lit materials on one mesh: one caster group (a depth map has no colours).
  add(box, paint, {0, 0, 10});
  add(box, chrome, {1, 0, 10});
  add(box, leaf, {2, 0, 10});
  add(box, glow, {3, 0, 10});
  add(box, beam, {4, 0, 10});
  add(box, dome, {5, 0, 10});
  add(box, nullptr, {6, 0, 10});  // the default material is lit and opaque
  // The flag belongs to the renderer, so this box is skipped although its material casts for the
  // first one.
  add(box, paint, {7, 0, 10}).castShadows = false;
  add(box, paint, {0, 0, -10});  // out of the light's view
  // The same matrix now plays the light's view, so the box at z = -10 is the one culled.
  list.build(RenderScene::of(world), viewProj, eye, DrawPass::ShadowCasters);
  std::map<const Material*, uint32_t> counts;
  for (const DrawGroup& g : list.groups()) {
    EXPECT_FALSE(g.transparent);
    counts[g.material] += g.count;
  }
  // Single-sided casters are grouped under a null material: paint, chrome and the default make 3.
  // The leaf keeps its material because both of its sides must be drawn. Glow is unlit, beam is
  // transparent and dome is both, so none of them appear.
  EXPECT_EQ(counts, (std::map<const Material*, uint32_t>{{nullptr, 3}, {leaf.get(), 1}}))
      << "paint, chrome and the default cast single-sided together; the double-sided leaf apart";
  EXPECT_EQ(list.culled(), 1u);

  // The camera's own list still draws everything, the renderer that casts nothing too.
  build();
  // Nine renderers less the one behind the camera. The outermost sits at x = 7, still inside the
  // half width of 10.26 at depth 10.
  EXPECT_EQ(total(), 8u);
}

TEST_F(DrawListTest, MirroredRenderersGroupApartInBothPasses) {
  // A part mirrored by a negative scale (a left wheel made from the right one) winds its faces
  // the other way on screen; the renderer can only turn the culled winding per draw, so it must
  // not share an instanced draw with the unmirrored copies.
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  auto paint = std::make_shared<Material>("paint");
  struct Case {
    glm::vec3 scale;
    bool mirrored;
  };
  // The sign of the product of the three factors decides: 1, -1, -2, 1 and -1, so three cases are
  // mirrored and two are not.
  const Case cases[] = {
      {{1, 1, 1}, false}, {{-1, 1, 1}, true}, {{1, 1, -2}, true},
      {{-1, -1, 1}, false},  // two flips: a half turn, not a mirror
      {{-1, -1, -1}, true},
  };
  for (const Case& c : cases) add(box, paint, {0, 0, 10}).transform().setLocalScale(c.scale);
  for (DrawPass pass : {DrawPass::Camera, DrawPass::ShadowCasters}) {
    list.build(RenderScene::of(world), viewProj, eye, pass);
    ASSERT_EQ(list.groups().size(), 2u);
    std::map<bool, uint32_t> counts;
    for (const DrawGroup& g : list.groups()) counts[g.mirrored] += g.count;
    EXPECT_EQ(counts, (std::map<bool, uint32_t>{{false, 2}, {true, 3}}));
    // Checks the flag against each instance's own matrix, since right totals alone would not show
    // two instances swapped between the groups.
    for (const DrawGroup& g : list.groups())
      for (uint32_t i = g.first; i < g.first + g.count; ++i)
        EXPECT_EQ(glm::determinant(glm::mat3(list.instances()[i].model)) < 0.0f, g.mirrored);
  }
}

TEST_F(DrawListTest, ContactShadowsAreOneBlendedGroupOfThePatchesInView) {
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  add(box, std::make_shared<Material>("paint"), {0, 0, 10});
  auto patch = [](glm::vec3 at, float alpha) {
    ContactShadowQuad q;
    q.model[3] = glm::vec4(at, 1);
    q.alpha = alpha;
    return q;
  };
  // Of the four, two are drawn. The one behind the camera counts as culled, while the one with
  // alpha 0 is left out without being counted, which is why culled() is 1 below.
  const std::vector<ContactShadowQuad> patches = {
      patch({0, -1, 10}, 0.5f), patch({2, -1, 20}, 0.25f),
      patch({0, -1, -10}, 0.5f),  // behind the camera
      patch({1, -1, 10}, 0.0f),   // faded out
  };
  build();
  EXPECT_EQ(list.contactShadows(), 0u) << "none unless the renderer hands them in";
  list.build(RenderScene::of(world), viewProj, eye, DrawPass::Camera, &patches);
  ASSERT_EQ(list.groups().size(), 2u);
  const DrawGroup& g = list.groups().back();
  EXPECT_TRUE(g.transparent) << "blended over the ground after everything opaque";
  EXPECT_EQ(g.material, contactShadowMaterial().get());
  ASSERT_EQ(g.count, 2u);
  EXPECT_EQ(list.contactShadows(), 2u);
  EXPECT_EQ(list.culled(), 1u);
  // Far to near, each with its darkness in the instance's alpha.
  EXPECT_FLOAT_EQ(list.instances()[g.first].color.a, 0.25f);
  EXPECT_FLOAT_EQ(list.instances()[g.first + 1].color.a, 0.5f);
  list.build(RenderScene::of(world), viewProj, eye, DrawPass::ShadowCasters, &patches);
  EXPECT_EQ(list.contactShadows(), 0u) << "a patch casts nothing into the shadow map";
}

TEST(CameraOrderTest, ActiveCamerasDrawByDepthThenInTheOrderTheyWereEnabled) {
  World world;
  auto cam = [&](const char* name, float depth) {
    auto* c = world.createGameObject(name).addComponent<Camera>();
    c->depth = depth;
    return c;
  };
  // Shares depth 5 with the HUD and is enabled before it, so the tie is settled by the order of
  // enabling.
  Camera* minimap = cam("Minimap", 5);
  Camera* main = cam("Main", 0);
  Camera* hud = cam("Hud", 5);
  Camera* off = cam("Off", -1);
  off->setEnabled(false);
  Camera* under = cam("Under", -2);
  under->gameObject().setActive(false);
  EXPECT_EQ(camerasInDrawOrder(RenderScene::of(world)), (std::vector<Camera*>{main, minimap, hud}));

  under->gameObject().setActive(true);
  // Switching a camera off and on moves it to the end of the enabling order. It still draws after
  // main, because depth is compared first.
  minimap->setEnabled(false);
  minimap->setEnabled(true);  // enabled again: now after the HUD among equals
  EXPECT_EQ(camerasInDrawOrder(RenderScene::of(world)),
            (std::vector<Camera*>{under, main, hud, minimap}));

  // Main is now the earliest enabled, since the minimap went to the back of the order. Under has
  // the lowest depth but is not chosen: depth plays no part here.
  EXPECT_EQ(Camera::main(world), main) << "no MainCamera tag: the active camera enabled first";
  hud->gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(world), hud);
}

TEST(CameraTest, ScreenPointsAndRaysAgreeWithTheLeftHandedAxes) {
  World world;
  GameObject& o = world.createGameObject("cam");
  o.transform().setPosition({0, 2, -10});
  auto* cam = o.addComponent<Camera>();
  const glm::ivec2 screen(1280, 720);
  // x and y are pixels and z is the distance in front of the camera: the point lies on the view
  // axis, 10 units ahead, so it lands in the middle of the screen.
  const glm::vec3 centre = cam->worldToScreenPoint({0, 2, 0}, screen);
  EXPECT_NEAR(centre.x, 640, 1e-3);
  EXPECT_NEAR(centre.y, 360, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  const glm::vec3 rightUp = cam->worldToScreenPoint({1, 3, 0}, screen);
  EXPECT_GT(rightUp.x, 640) << "+X is on the right of the screen";
  EXPECT_LT(rightUp.y, 360) << "+Y is up, screen y grows downwards";
  EXPECT_LT(cam->worldToScreenPoint({0, 0, -20}, screen).z, 0) << "behind the camera";

  const Ray ray = cam->screenPointToRay({rightUp.x, rightUp.y}, screen);
  // Goes back from the pixel to the world: the step is scaled to advance z by 10, from the camera
  // at -10 to the plane z = 0, where the point (1, 3, 0) was.
  const glm::vec3 hit = ray.origin + ray.direction * (10.0f / ray.direction.z);
  EXPECT_NEAR(hit.x, 1, 1e-3);
  EXPECT_NEAR(hit.y, 3, 1e-3);

  cam->rect = {0.5f, 0.5f, 0.5f, 0.5f};  // top right quarter
  // The pixel rectangle counts y from the bottom, so the top quarter starts at 360. Screen points
  // count y from the top, so the centre of the same quarter is at x = 640 + 320 = 960 and y = 180.
  EXPECT_EQ(cam->pixelRect(screen), glm::ivec4(640, 360, 640, 360));
  const glm::vec3 inQuarter = cam->worldToScreenPoint({0, 2, 0}, screen);
  EXPECT_NEAR(inQuarter.x, 960, 1e-3);
  EXPECT_NEAR(inQuarter.y, 180, 1e-3);
}

}  // namespace
}  // namespace dq
