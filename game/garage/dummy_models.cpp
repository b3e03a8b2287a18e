/*
 * Applies display set 1 to its object once at start, so later preference changes do not reach the
 * model.
 */
#include "game/garage/dummy_models.h"

#include "engine/scene/game_object.h"
#include "game/garage/stored_look.h"

namespace game {

void DummyModels::start() {
  // Found first because the next call takes the catalogue as a plain pointer.
  vehicleData = catalogueFor(gameObject(), "DummyModels");
  applyDisplayLook(gameObject(), vehicleData.get(), id, LookMaterials::Display, displaySet(1));
}

void DummyModels::reflect(dq::ClassBuilder<DummyModels>& c) {
  c.name("DummyModels")
      .base<dq::Component>()
      .field("id", &DummyModels::id)
      .field("vehicleData", &DummyModels::vehicleData);
}

}  // namespace game
