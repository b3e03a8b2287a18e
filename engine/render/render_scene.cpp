#include "engine/render/render_scene.h"

#include "engine/render/render_system.h"
#include "engine/scene/world.h"

namespace dq {

RenderScene::~RenderScene() {
  // The World is going: a renderer still attached to it must not touch it any more.
  if (renderer) renderer->worldGone();
}

RenderScene& RenderScene::of(World& world) {
  return world.services().obtain<RenderScene>();
}

const RenderScene& RenderScene::of(const World& world) {
  static const RenderScene empty;
  const RenderScene* scene = world.service<RenderScene>();
  return scene ? *scene : empty;
}

}  // namespace dq
