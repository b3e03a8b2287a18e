/*
 * Compares the garage's counter with the index last written and rebuilds the label only when they
 * differ, so browsing needs no call into this component.
 */
#include "game/garage/garage_bike_name.h"

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/garage/vehicle_selection.h"

namespace game {

void GarageBikeName::update() {
  const VehicleSelection* g = garage.get();
  dq::Text* text = label.get();
  if (!g || !text || g->counter == shown_) return;
  // Stored only once both references resolve, so a label that becomes available late still gets
  // its text.
  shown_ = g->counter;
  std::string name = shown_ >= 0 && size_t(shown_) < names.size() ? names[size_t(shown_)] + "  " : "";
  text->text = name + std::to_string(shown_ + 1) + " / " + std::to_string(VehicleSelection::kCarCount);
}

void GarageBikeName::reflect(dq::ClassBuilder<GarageBikeName>& c) {
  c.name("GarageBikeName")
      .base<dq::Component>()
      .field("garage", &GarageBikeName::garage)
      .field("label", &GarageBikeName::label)
      .field("names", &GarageBikeName::names);
}

}  // namespace game
