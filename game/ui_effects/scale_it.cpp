#include "game/ui_effects/scale_it.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

void ScaleIt::onEnable() {
  world().tweens().scale(gameObject(), {0.8f, 0.4f, 1.0f}, 1.0f).setEase(dq::Ease::OutBack);
  invoke("FalseIt", 4.0f);
}

// Zero width, so the next showing grows it from nothing.
void ScaleIt::onDisable() { transform().setLocalScale({0.0f, 0.4f, 0.0f}); }

void ScaleIt::FalseIt() { gameObject().setActive(false); }

void ScaleIt::reflect(dq::ClassBuilder<ScaleIt>& c) {
  c.name("ScaleIt").base<dq::Component>().method("FalseIt", &ScaleIt::FalseIt);
}

}  // namespace game
