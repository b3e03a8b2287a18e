/*
 * Keeps a vehicle's remaining price in step with the preference store and converts the record to
 * and from its three-item scene form. The price in hand doubles as the default of a read, so the
 * scene's price holds until one is stored.
 */
#include "game/selection/vehicle.h"

#include "engine/prefs/pref_store.h"
#include "engine/scene/game_object.h"
#include "game/core/pref_keys.h"

namespace game {

void Vehicle::LoadPrice(const dq::PrefStore* prefs) {
  // With 1000 in hand and nothing stored the price stays 1000; once a purchase has stored 0, every
  // later load gives 0.
  if (prefs) _VehiclePrice = prefs->getInt(composite(kVehicleType, ID), _VehiclePrice);
}

void Vehicle::SavePrice(dq::PrefStore* prefs) {
  if (!prefs) return;
  prefs->setInt(composite(kVehicleType, ID), _VehiclePrice);
  prefs->flush();
}

int32_t Vehicle::VehiclePrice(const dq::PrefStore* prefs) {
  LoadPrice(prefs);
  return _VehiclePrice;
}

void Vehicle::setVehiclePrice(dq::PrefStore* prefs, int32_t price) {
  _VehiclePrice = price;
  SavePrice(prefs);
}

}  // namespace game

dq::Value dq::ValueCodec<game::Vehicle>::encode(const game::Vehicle& v) {
  return ValueList{ValueCodec<Ref<GameObject>>::encode(v.Vehicles), v.ID, v._VehiclePrice};
}

bool dq::ValueCodec<game::Vehicle>::decode(const Value& v, game::Vehicle& out, std::string& err) {
  const ValueList* list = v.asList();
  if (!list || list->size() != 3) {
    err = "expected a vehicle record [object, ID, price]";
    return false;
  }
  // Filled apart from `out`, so a record rejected halfway leaves the caller's value unchanged.
  game::Vehicle r;
  if (!ValueCodec<Ref<GameObject>>::decode((*list)[0], r.Vehicles, err)) return false;
  if (!(*list)[1].asInt(r.ID) || r.ID < 0) {
    err = "a vehicle record's ID must be a whole number of 0 or more";
    return false;
  }
  if (!(*list)[2].asInt(r._VehiclePrice)) {
    err = "a vehicle record's price must be a whole number";
    return false;
  }
  out = r;
  return true;
}
