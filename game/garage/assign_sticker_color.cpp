/*
 * Hands the holder's tint and both possible renderers of this object to tintSticker, once at
 * start.
 */
#include "game/garage/assign_sticker_color.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "game/garage/get_sticker_color.h"
#include "game/garage/stored_look.h"

namespace game {

void AssignStickerColor::start() {
  // The holder's colour must be set before this runs. With no holder found, the sticker keeps the
  // colour it already has.
  auto* holder = gameObject().getComponentInParent<GetStickerColor>();
  if (holder)
    tintSticker(gameObject().getComponent<dq::SpriteRenderer>(),
                gameObject().getComponent<dq::MeshRenderer>(), holder->stickerColor);
}

void AssignStickerColor::reflect(dq::ClassBuilder<AssignStickerColor>& c) {
  c.name("AssignStickerColor").base<dq::Component>();
}

}  // namespace game
