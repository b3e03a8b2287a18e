/*
 * Describes the scene-wide look to the reflection system by field name, and keeps enabled settings
 * in the World's RenderScene list, from which active() picks the one to draw with.
 */
#include "engine/render/render_settings.h"

#include "engine/render/render_scene.h"
#include "engine/scene/world.h"

namespace dq {

void RenderSettings::reflect(ClassBuilder<RenderSettings>& c) {
  c.name("RenderSettings")
      .base<Component>()
      .field("ambientLight", &RenderSettings::ambientLight)
      .field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogStartDistance", &RenderSettings::fogStartDistance)
      .field("fogEndDistance", &RenderSettings::fogEndDistance)
      .field("shadowDistance", &RenderSettings::shadowDistance)
      .field("causticStrength", &RenderSettings::causticStrength)
      .field("causticScale", &RenderSettings::causticScale)
      .field("causticDistance", &RenderSettings::causticDistance)
      .property("skybox", &RenderSettings::skybox, &RenderSettings::setSkybox);
}

// The list is in enabling order, so the settings enabled earliest win. Disabling them hands over
// to the next in line, and enabling them again puts them last.
RenderSettings* RenderSettings::active(const World& world) {
  const auto& list = RenderScene::of(world).settings;
  return list.empty() ? nullptr : list.front();
}

void RenderSettings::onEnable() {
  RenderScene::add(RenderScene::of(world()).settings, this);
}
void RenderSettings::onDisable() {
  RenderScene::remove(RenderScene::of(world()).settings, this);
}

}  // namespace dq
