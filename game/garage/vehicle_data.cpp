#include "game/garage/vehicle_data.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

void VehicleData::awake() {
  world().dontDestroyOnLoad(gameObject());
}

VehicleData* VehicleData::find(dq::World& world) {
  return world.findObjectOfType<VehicleData>();
}

void VehicleData::reflect(dq::ClassBuilder<VehicleData>& c) {
  c.name("VehicleData")
      .base<dq::Component>()
      .field("carMats", &VehicleData::carMats)
      .field("carMats2", &VehicleData::carMats2)
      .field("carMats3", &VehicleData::carMats3)
      .field("tyreMats", &VehicleData::tyreMats)
      .field("tyreMats2", &VehicleData::tyreMats2)
      .field("tyreMats3", &VehicleData::tyreMats3)
      .field("carColors", &VehicleData::carColors)
      .field("tyreColors", &VehicleData::tyreColors)
      .field("stickerColors", &VehicleData::stickerColors)
      .field("tyreTextures", &VehicleData::tyreTextures);
}

}  // namespace game
