/*
 * Adds one more turn to the transform per update; a zero `vector` leaves it still.
 */
#include "game/ui_effects/roatating.h"

#include "engine/scene/transform.h"

namespace game {

void roatating::update() { transform().rotate(vector, true); }

void roatating::reflect(dq::ClassBuilder<roatating>& c) {
  c.name("roatating").base<dq::Component>().field("vector", &roatating::vector);
}

}  // namespace game
