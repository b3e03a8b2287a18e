/*
 * Follows the same single pass at start as DummyModels, but with display set 2, so the two models
 * can show different stored looks.
 */
#include "game/garage/dummy_models2.h"

#include "engine/scene/game_object.h"
#include "game/garage/stored_look.h"

namespace game {

void DummyModels2::start() {
  vehicleData = catalogueFor(gameObject(), "DummyModels2");
  applyDisplayLook(gameObject(), vehicleData.get(), id, LookMaterials::Display, displaySet(2));
}

void DummyModels2::reflect(dq::ClassBuilder<DummyModels2>& c) {
  c.name("DummyModels2")
      .base<dq::Component>()
      .field("id", &DummyModels2::id)
      .field("vehicleData", &DummyModels2::vehicleData);
}

}  // namespace game
