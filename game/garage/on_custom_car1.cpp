/*
 * Activates the stored child through showStoredChild, which hides no siblings, so a child already
 * active stays visible.
 */
#include "game/garage/on_custom_car1.h"

#include "engine/scene/game_object.h"
#include "game/core/pref_keys.h"
#include "game/garage/stored_look.h"

namespace game {

void OnCustomCar1::start() {
  showStoredChild(gameObject(), kCustomCar1);
}

void OnCustomCar1::reflect(dq::ClassBuilder<OnCustomCar1>& c) {
  c.name("OnCustomCar1").base<dq::Component>();
}

}  // namespace game
