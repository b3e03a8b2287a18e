/*
 * Resolves the catalogue before applying set 2, since applyDisplayLook works on the pointer it is
 * given.
 */
#include "game/garage/specs_model2.h"

#include "engine/scene/game_object.h"
#include "game/garage/stored_look.h"

namespace game {

void SpecsModel2::start() {
  // Replaces any reference the scene had set, with null when no catalogue is found.
  vehicleData = catalogueFor(gameObject(), "SpecsModel2");
  applyDisplayLook(gameObject(), vehicleData.get(), id, LookMaterials::Vehicle, displaySet(2));
}

void SpecsModel2::reflect(dq::ClassBuilder<SpecsModel2>& c) {
  c.name("SpecsModel2")
      .base<dq::Component>()
      .field("id", &SpecsModel2::id)
      .field("vehicleData", &SpecsModel2::vehicleData);
}

}  // namespace game
