#pragma once
// Puts the stored look of one vehicle number on a garage or level bike when it first runs: paint,
// tread and tyre colour on the bike's shared materials, and the chosen sticker set. A bike never
// dressed in the garage gets the first entry of each list, stored as 1 so the garage sees it too.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "game/garage/vehicle_data.h"

namespace game {

class CarSpecs : public dq::Component {
 public:
  int32_t id = 0;  ///< vehicle number from 1: key suffix, and entry id - 1 of carMats/tyreMats
  dq::Ref<VehicleData> vehicleData;  ///< the catalogue, found when it first runs

  void start() override;
  static void reflect(dq::ClassBuilder<CarSpecs>& c);
};

}  // namespace game
