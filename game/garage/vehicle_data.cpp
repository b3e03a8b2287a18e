#include "game/garage/vehicle_data.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

namespace {

/// The first catalogue of the loaded scenes other than `except`, leaving out one already on its
/// way out.
VehicleData* firstCatalogue(dq::World& world, const VehicleData* except) {
  VehicleData* found = nullptr;
  world.forEachObject([&](dq::GameObject& o) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return true;
    auto* data = o.getComponent<VehicleData>();
    if (data && data != except) found = data;
    return found == nullptr;
  });
  return found;
}

}  // namespace

void VehicleData::awake() {
  // Every visit to the garage loads its catalogue again. The one carried over holds the same
  // shared assets, so the newcomer goes instead of piling up one more persistent object per visit.
  if (firstCatalogue(world(), this)) {
    world().destroy(gameObject());
    return;
  }
  world().dontDestroyOnLoad(gameObject());
}

VehicleData* VehicleData::find(dq::World& world) {
  return firstCatalogue(world, nullptr);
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
