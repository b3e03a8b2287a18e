/*
 * Reads the stored choice once at start, so a value changed later does not alter the child already
 * shown.
 */
#include "game/garage/on_custom_car2.h"

#include "engine/scene/game_object.h"
#include "game/core/pref_keys.h"
#include "game/garage/stored_look.h"

namespace game {

void OnCustomCar2::start() {
  showStoredChild(gameObject(), kCustomCar2);
}

void OnCustomCar2::reflect(dq::ClassBuilder<OnCustomCar2>& c) {
  c.name("OnCustomCar2").base<dq::Component>();
}

}  // namespace game
