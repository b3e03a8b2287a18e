#include "engine/render/render_scene.h"

#include <map>
#include <memory>

namespace dq {

RenderScene& RenderScene::of(const World& world) {
  // Keyed by address: a World empties its lists when it shuts down (every component gets its
  // disabled step), so a later World at the same address starts from empty lists.
  static std::map<const World*, std::unique_ptr<RenderScene>> scenes;
  auto& slot = scenes[&world];
  if (!slot) slot = std::make_unique<RenderScene>();
  return *slot;
}

}  // namespace dq
