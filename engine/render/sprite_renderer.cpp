/*
 * Lists each sprite renderer with its world's RenderScene while enabled, and turns sprite pixels
 * into scene units.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/render/render_scene.h"
#include "engine/scene/world.h"

namespace dq {

void SpriteRenderer::reflect(ClassBuilder<SpriteRenderer>& c) {
  c.name("SpriteRenderer")
      .base<Component>()
      .field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
}

// A 256 pixel side at 100 pixels per unit gives 2.56 units; the floor keeps a zero or negative
// density from dividing by zero or flipping the quad.
glm::vec2 SpriteRenderer::size() const {
  if (!sprite) return {0, 0};
  return sprite->pixelSize() / std::max(pixelsPerUnit, 1e-6f);
}

void SpriteRenderer::onEnable() {
  RenderScene::add(RenderScene::of(world()).spriteRenderers, this);
}
void SpriteRenderer::onDisable() {
  RenderScene::remove(RenderScene::of(world()).spriteRenderers, this);
}

}  // namespace dq
