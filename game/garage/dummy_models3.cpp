/*
 * Shares display set 2 with DummyModels2 but asks for the Display3 materials, so a change to that
 * set's keys affects both models.
 */
#include "game/garage/dummy_models3.h"

#include "engine/scene/game_object.h"
#include "game/garage/stored_look.h"

namespace game {

void DummyModels3::start() {
  vehicleData = catalogueFor(gameObject(), "DummyModels3");
  applyDisplayLook(gameObject(), vehicleData.get(), id, LookMaterials::Display3, displaySet(2));
}

void DummyModels3::reflect(dq::ClassBuilder<DummyModels3>& c) {
  c.name("DummyModels3")
      .base<dq::Component>()
      .field("id", &DummyModels3::id)
      .field("vehicleData", &DummyModels3::vehicleData);
}

}  // namespace game
