/*
 * Finds the catalogue, then applies display set 1 once to the vehicle materials picked by id.
 */
#include "game/garage/specs_model1.h"

#include "engine/scene/game_object.h"
#include "game/garage/stored_look.h"

namespace game {

void SpecsModel1::start() {
  vehicleData = catalogueFor(gameObject(), "SpecsModel1");
  // A null catalogue is passed on too, because the sticker set can show without it.
  applyDisplayLook(gameObject(), vehicleData.get(), id, LookMaterials::Vehicle, displaySet(1));
}

void SpecsModel1::reflect(dq::ClassBuilder<SpecsModel1>& c) {
  c.name("SpecsModel1")
      .base<dq::Component>()
      .field("id", &SpecsModel1::id)
      .field("vehicleData", &SpecsModel1::vehicleData);
}

}  // namespace game
