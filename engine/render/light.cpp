/*
 * An enabled light stands in its world's light list and leaves it when disabled; the active light
 * is whichever is at the front, or nullptr when the list is empty.
 */
#include "engine/render/light.h"

#include "engine/render/render_scene.h"
#include "engine/scene/world.h"

namespace dq {

void Light::reflect(ClassBuilder<Light>& c) {
  c.name("Light")
      .base<Component>()
      .field("color", &Light::color)
      .field("intensity", &Light::intensity);
}

Light* Light::active(const World& world) {
  const auto& lights = RenderScene::of(world).lights;
  return lights.empty() ? nullptr : lights.front();
}

void Light::onEnable() {
  RenderScene::add(RenderScene::of(world()).lights, this);
}
void Light::onDisable() {
  RenderScene::remove(RenderScene::of(world()).lights, this);
}

}  // namespace dq
