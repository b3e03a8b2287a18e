/*
 * Dresses one bike from the preference store, using its vehicle number as the key suffix. The
 * choices are read and the sticker shown first, then the catalogue supplies the materials and
 * lists for paint and tyres. That order lets the stored defaults and the sticker take effect even
 * when no catalogue is found.
 */
#include "game/garage/car_specs.h"

#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/pref_keys.h"
#include "game/garage/stored_look.h"

namespace game {

void CarSpecs::start() {
  vehicleData = catalogueFor(gameObject(), "CarSpecs");
  // Stops before any key is built: a negative id would trip the assert in composite, and 0 would
  // create keys such as CarColor0.
  if (id < 1) {
    dq::Log::warning("CarSpecs on " + gameObject().path() + ": id " + std::to_string(id) +
                     " is no vehicle number (1 and up); the stored look is not applied");
    return;
  }
  dq::PrefStore* prefs = world().prefs();
  // A choice never made reads 0: the first entry, written back so every later reader agrees.
  auto chosen = [&](std::string_view base) {
    // For id 3 and kCarColor the key is CarColor3. Any value other than 0 is returned unchanged.
    const std::string key = composite(base, id);
    const int value = readStored(prefs, key);
    if (value != 0) return value;
    if (prefs) prefs->setInt(key, 1);
    return 1;
  };
  const int paint = chosen(kCarColor);
  const int tread = chosen(kTyre);
  const int tyreColor = chosen(kTyreColor);
  // Read without the helper above, because 0 means no sticker here and must not become 1.
  const std::string stickerKey = composite(kCurrentSticker, id);
  showSticker(gameObject(), readStored(prefs, stickerKey), stickerKey);
  chosen(kStickerColor);  // the tint itself is the StickerColor components' work, every frame

  VehicleData* data = vehicleData.get();
  if (!data) return;
  const LookTargets mats = lookTargets(*data, LookMaterials::Vehicle, id, gameObject());
  if (mats.tyre) mats.tyre->enableKeyword("_DetailAlbedoMap");
  applyColor(mats.body, data->carColors, paint, composite(kCarColor, id), gameObject(),
             "carColors");
  applyTread(mats.tyre, *data, tread, composite(kTyre, id), gameObject());
  applyColor(mats.tyre, data->tyreColors, tyreColor, composite(kTyreColor, id), gameObject(),
             "tyreColors");
}

void CarSpecs::reflect(dq::ClassBuilder<CarSpecs>& c) {
  c.name("CarSpecs")
      .base<dq::Component>()
      .field("id", &CarSpecs::id)
      .field("vehicleData", &CarSpecs::vehicleData);
}

}  // namespace game
