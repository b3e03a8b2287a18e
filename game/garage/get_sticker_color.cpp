/*
 * Registers the tint as a named field; applyDisplayLook overwrites its value from the stored
 * choice.
 */
#include "game/garage/get_sticker_color.h"

namespace game {

void GetStickerColor::reflect(dq::ClassBuilder<GetStickerColor>& c) {
  c.name("GetStickerColor")
      .base<dq::Component>()
      .field("stickerColor", &GetStickerColor::stickerColor);
}

}  // namespace game
