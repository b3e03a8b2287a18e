#include "game/ui_effects/tex_repeat.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

void TexRepeat::start() {
  // Its own instance, so other objects drawn with the shared material do not scroll.
  if (auto* mesh = gameObject().getComponent<dq::MeshRenderer>()) mat = mesh->material();
}

// Absolute, not accumulated: the scroll position depends only on the game clock.
void TexRepeat::update() {
  if (mat) mat->setMainTextureOffset({speed * float(time().time), 0.0f});
}

void TexRepeat::reflect(dq::ClassBuilder<TexRepeat>& c) {
  c.name("TexRepeat").base<dq::Component>().field("speed", &TexRepeat::speed).field("mat", &TexRepeat::mat);
}

}  // namespace game
