#pragma once
// A bike model showing display set 2 on the vehicles' own carMats/tyreMats, applied once when it
// first runs: paint, tread, tyre colour, sticker set, and the sticker tint handed to its
// GetStickerColor. Nothing in the game writes the display keys, so they read 0 and select nothing.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "game/garage/vehicle_data.h"

namespace game {

class SpecsModel2 : public dq::Component {
 public:
  int32_t id = 0;                    ///< model number from 1: entry id - 1 of its material lists
  dq::Ref<VehicleData> vehicleData;  ///< the catalogue, found when it first runs

  void start() override;
  static void reflect(dq::ClassBuilder<SpecsModel2>& c);
};

}  // namespace game
