#include "game/game_components.h"

#include "engine/reflect/class_info.h"
#include "game/core/game_manager1.h"
#include "game/level/fade_in_out.h"
#include "game/ui_effects/blink_effect.h"
#include "game/ui_effects/fps_display.h"
#include "game/ui_effects/roatating.h"
#include "game/ui_effects/scale_btn_effect.h"
#include "game/ui_effects/scale_it.h"
#include "game/ui_effects/tex_repeat.h"

namespace game {

void registerGameComponents() {
  auto& registry = dq::ClassRegistry::global();
  registry.add<GameManager1>();
  // Level play
  registry.add<FadeInOut>();
  // Interface effects
  registry.add<BlinkEffect>();
  registry.add<ScaleIt>();
  registry.add<TexRepeat>();
  registry.add<roatating>();
  registry.add<fpsDisplay>();
  registry.add<ScaleBtnEffect>();
}

}  // namespace game
