/*
 * Looks up its renderer, catalogue and CarSpecs once at start; each update then turns the bike's
 * stored choice into a tint for tintSticker. An update with one of these missing does nothing.
 */
#include "game/garage/sticker_color.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/pref_keys.h"
#include "game/garage/stored_look.h"

namespace game {

void StickerColor::start() {
  render = gameObject().getComponent<dq::SpriteRenderer>();
  // The mesh is searched for only without a sprite, matching tintSticker, which prefers the
  // sprite.
  if (!render) decal = gameObject().getComponent<dq::MeshRenderer>();
  vehicleData = catalogueFor(gameObject(), "StickerColor");
  carSpecs = gameObject().getComponentInParent<CarSpecs>();
}

void StickerColor::update() {
  dq::SpriteRenderer* sprite = render.get();
  dq::MeshRenderer* mesh = decal.get();
  const VehicleData* data = vehicleData.get();
  const CarSpecs* specs = carSpecs.get();
  if ((!sprite && !mesh) || !data || !specs || specs->id < 0) return;
  const std::string key = composite(kStickerColor, specs->id);
  const int value = readStored(world().prefs(), key);
  const auto& tints = data->stickerColors;
  // Stored values count from 1: with 4 tints, 4 picks tints[3], while 5 or -1 keeps the current
  // tint and warns.
  if (value >= 1 && size_t(value) <= tints.size()) {
    tintSticker(sprite, mesh, tints[size_t(value - 1)]);
    // A valid value clears the memory, so the same bad value warns again if it comes back.
    warned_ = 0;
  } else if (value != 0 && value != warned_) {
    warnBeyond(key, value, gameObject(), "stickerColors", tints.size());
    warned_ = value;
  }
}

void StickerColor::reflect(dq::ClassBuilder<StickerColor>& c) {
  c.name("StickerColor")
      .base<dq::Component>()
      .field("render", &StickerColor::render)
      .field("vehicleData", &StickerColor::vehicleData)
      .field("carSpecs", &StickerColor::carSpecs)
      .field("decal", &StickerColor::decal);
}

}  // namespace game
