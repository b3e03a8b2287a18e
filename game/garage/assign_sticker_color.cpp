#include "game/garage/assign_sticker_color.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "game/garage/get_sticker_color.h"

namespace game {

void AssignStickerColor::start() {
  auto* sprite = gameObject().getComponent<dq::SpriteRenderer>();
  auto* holder = gameObject().getComponentInParent<GetStickerColor>();
  if (sprite && holder) sprite->color = holder->stickerColor;
}

void AssignStickerColor::reflect(dq::ClassBuilder<AssignStickerColor>& c) {
  c.name("AssignStickerColor").base<dq::Component>();
}

}  // namespace game
