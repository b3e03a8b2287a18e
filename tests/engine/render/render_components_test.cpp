// The rendering components as content files see them: registered by name, settings through
// their reflection tables, copies made by instantiate.
#include "engine/render/render_components.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/reflect/class_info.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

// Sets a field the way content does: finds it by name in the class's reflection table and hands
// its setter a Value. Returns false when the field is missing or read-only, or when the setter
// refuses the value. Each of these also fails the running test, so callers can ignore the result.
bool set(Component& c, const char* field, const Value& v) {
  const FieldInfo* f = c.classInfo().field(field);
  EXPECT_TRUE(f && f->set) << "no settable field " << field;
  // EXPECT_TRUE records a failure but lets the function go on, so this check is what keeps a
  // missing field from being dereferenced.
  if (!f || !f->set) return false;
  std::string error;
  const bool ok = f->set(&c, v, error);
  EXPECT_TRUE(ok) << field << ": " << error;
  return ok;
}

TEST(RenderComponentsTest, RegisteredByTheNamesContentUses) {
  registerRenderComponents();
  registerRenderComponents();  // twice is harmless
  for (const char* name :
       {"MeshRenderer", "SpriteRenderer", "Camera", "Light", "RenderSettings", "ParticleSystem"}) {
    const ClassInfo* c = ClassRegistry::global().find(name);
    // ASSERT rather than EXPECT, because the next lines dereference c.
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->canCreate()) << name;
    EXPECT_NE(c->field("enabled"), nullptr) << name << " is shown while enabled";
  }
}

TEST(RenderComponentsTest, SettingsAsASceneFileWritesThem) {
  World world;
  GameObject& o = world.createGameObject("Rig");
  auto* cam = o.addComponent<Camera>();
  set(*cam, "fieldOfView", 45.0f);
  set(*cam, "clearFlags", "color");
  set(*cam, "backgroundColor", glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(cam->fieldOfView, 45.0f);
  EXPECT_EQ(cam->clear, CameraClear::Color);
  EXPECT_EQ(cam->clearFlags(), "color");
  {
    // An unknown name is a warning, not a refusal: the setter still reports success, or set()
    // would fail the test. The mode was Color before, so reading Sky afterwards shows a real
    // fallback and not the old value kept.
    LogCapture cap;
    set(*cam, "clearFlags", "fancy");
    EXPECT_EQ(cap.count("Camera on '/Rig': unknown clearFlags 'fancy', using sky"), 1);
    EXPECT_EQ(cam->clear, CameraClear::Sky);
  }

  auto* mr = o.addComponent<MeshRenderer>();
  // Assets travel in a Value as a pointer to the base Asset, so the setter has to find out for
  // itself whether the object is of the type the field needs.
  auto mesh = std::make_shared<Mesh>("box", MeshBuilder::box());
  auto paint = std::make_shared<Material>("paint");
  set(*mr, "mesh", std::static_pointer_cast<Asset>(mesh));
  set(*mr, "material", std::static_pointer_cast<Asset>(paint));
  EXPECT_EQ(mr->mesh, mesh);
  EXPECT_EQ(mr->sharedMaterial(), paint);
  std::string error;
  // The setter is called directly here, since set() would count the expected refusal as a test
  // failure.
  const FieldInfo* wrong = mr->classInfo().field("mesh");
  EXPECT_FALSE(wrong->set(mr, std::static_pointer_cast<Asset>(paint), error))
      << "a material is not a mesh";

  // The preset goes in first, so the shape and rate written after it must read back as given,
  // whatever the preset chose.
  auto* ps = o.addComponent<ParticleSystem>();
  set(*ps, "preset", "smoke");
  set(*ps, "shape", "sphere");
  set(*ps, "emissionRate", 3);
  EXPECT_EQ(ps->preset(), "smoke");
  EXPECT_EQ(ps->shape, EmitShape::Sphere);
  // The rate was written as the integer 3, so the setter also has to convert numbers to float.
  EXPECT_EQ(ps->emissionRate, 3.0f);

  auto* rs = o.addComponent<RenderSettings>();
  auto sky = std::make_shared<Material>("sky", Shading::Sky);
  set(*rs, "skybox", std::static_pointer_cast<Asset>(sky));
  set(*rs, "fog", true);
  EXPECT_EQ(rs->skybox(), sky);
  EXPECT_TRUE(rs->fog);
  EXPECT_EQ(RenderSettings::active(world), rs);
  auto night = std::make_shared<Material>("night", Shading::Sky);
  rs->setSkybox(night);
  EXPECT_EQ(rs->skybox(), night);

  auto* light = o.addComponent<Light>();
  set(*light, "intensity", 0.5f);
  EXPECT_EQ(Light::active(world), light);
  // This is the world's one light, so with it disabled there is nothing left to be active.
  light->setEnabled(false);
  EXPECT_EQ(Light::active(world), nullptr);
}

TEST(RenderComponentsTest, InstantiateCopiesSettingsAndSharesAssets) {
  World world;
  GameObject& original = world.createGameObject("Enemy");
  auto* mr = original.addComponent<MeshRenderer>();
  mr->mesh = std::make_shared<Mesh>("hull", MeshBuilder::box());
  mr->setSharedMaterial(std::make_shared<Material>("hullPaint"));
  auto* ps = original.addComponent<ParticleSystem>();
  ps->applyPreset("fire");
  // Written after the preset, so the copy must carry both the preset's name and this later change.
  // Applying "fire" again on top of the copied settings would lose the 99.
  ps->emissionRate = 99;
  GameObject& copy = world.instantiate(original);
  auto* mr2 = copy.getComponent<MeshRenderer>();
  auto* ps2 = copy.getComponent<ParticleSystem>();
  ASSERT_TRUE(mr2 && ps2);
  // Comparing the shared pointers tests identity: both renderers must hold the same mesh object,
  // not two equal ones. The material is checked the same way.
  EXPECT_EQ(mr2->mesh, mr->mesh);
  EXPECT_EQ(mr2->sharedMaterial(), mr->sharedMaterial());
  EXPECT_EQ(ps2->preset(), "fire");
  EXPECT_EQ(ps2->emissionRate, 99.0f) << "a setting after the preset wins";
  // The test never sets additive itself, so it shows whether settings brought by the preset reach
  // the copy too.
  EXPECT_TRUE(ps2->additive);
}

}  // namespace
}  // namespace dq
