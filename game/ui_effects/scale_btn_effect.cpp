#include "game/ui_effects/scale_btn_effect.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

// One request, once: enabling the component again later does not start a second pulse.
void ScaleBtnEffect::start() {
  world().tweens().scale(gameObject(), targetScale, 1.0f).setEase(dq::Ease::OutElastic).setLoopPingPong();
}

void ScaleBtnEffect::reflect(dq::ClassBuilder<ScaleBtnEffect>& c) {
  c.name("ScaleBtnEffect").base<dq::Component>().field("targetScale", &ScaleBtnEffect::targetScale);
}

}  // namespace game
