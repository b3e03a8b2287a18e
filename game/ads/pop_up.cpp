/*
 * Enabling activates the panel and copies the configured string into the label; a missing
 * reference skips only its own step.
 */
#include "game/ads/pop_up.h"

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace game {

void PopUp::onEnable() {
  if (dq::GameObject* panel = pop_up_panel.get()) panel->setActive(true);
  if (dq::Text* t = pop_up_text.get()) t->text = text_to_show;
}

void PopUp::reflect(dq::ClassBuilder<PopUp>& c) {
  c.name("PopUp")
      .base<dq::Component>()
      .field("pop_up_panel", &PopUp::pop_up_panel)
      .field("text_to_show", &PopUp::text_to_show)
      .field("pop_up_text", &PopUp::pop_up_text);
}

}  // namespace game
