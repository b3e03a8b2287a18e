#pragma once
// One priced vehicle of the selection: its model, its record number and its remaining price,
// kept in the preference store under "_VehicleType" + ID.

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/reflect/value_codec.h"

namespace dq {
class GameObject;
class PrefStore;
}  // namespace dq

namespace game {

/// A plain record filled in the scene, one per vehicle, in model order. A price of 0 or less
/// means owned. Every operation takes the store it reads or writes; without one (nullptr) a read
/// keeps the price in hand and a write is lost.
struct Vehicle {
  static constexpr int32_t kDefaultPrice = 1000;  ///< price of a record the scene gives none

  dq::Ref<dq::GameObject> Vehicles;       ///< the vehicle's scene object (nothing here reads it)
  int32_t ID = 0;                         ///< record number: the suffix of its price key
  int32_t _VehiclePrice = kDefaultPrice;  ///< configured price, then the stored remaining one

  /// "_VehicleType" + ID into _VehiclePrice, read with the current _VehiclePrice as default.
  void LoadPrice(const dq::PrefStore* prefs);
  /// _VehiclePrice into "_VehicleType" + ID, then flushed to disk at once (a purchase must
  /// survive a power cut).
  void SavePrice(dq::PrefStore* prefs);
  /// LoadPrice, then the price.
  int32_t VehiclePrice(const dq::PrefStore* prefs);
  /// Sets the price and runs SavePrice.
  void setVehiclePrice(dq::PrefStore* prefs, int32_t price);
};

}  // namespace game

/// In a scene file a record is a list of three: [vehicle object or null, ID, price].
template <>
struct dq::ValueCodec<game::Vehicle> {
  static const char* typeName() { return "Vehicle"; }
  static Value encode(const game::Vehicle& v);
  static bool decode(const Value& v, game::Vehicle& out, std::string& err);
};
