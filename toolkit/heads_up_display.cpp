/*
 * Switches between the playing and game-over objects and writes the speed text. The mode is
 * compared every frame, so a direct write to `mode` takes effect as SetMode does, only later.
 */
#include "toolkit/heads_up_display.h"

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace dq::kit {

void HeadsUpDisplay::apply() {
  // shownMode_ starts at -1, so the first call goes through; later calls touch the objects only
  // when the mode changes.
  if (shownMode_ == mode) return;
  shownMode_ = mode;
  const bool over = mode == kGameOver;
  if (GameObject* o = playingUi.get()) o->setActive(!over);
  if (GameObject* o = gameOverUi.get()) o->setActive(over);
}

void HeadsUpDisplay::update() {
  apply();
  Text* label = speedText.get();
  GameObject* source = speedSource.get();
  if (!label || !source) return;
  const auto* rb = source->getComponent<Rigidbody>();
  // Converts m/s to km/h: 12.5 m/s reads "45 km/h". A source without a Rigidbody reads 0.
  const float kmh = rb ? glm::length(rb->velocity()) * 3.6f : 0.0f;
  label->text = std::to_string(int(std::lround(kmh))) + " km/h";
}

void HeadsUpDisplay::reflect(ClassBuilder<HeadsUpDisplay>& c) {
  c.name("HeadsUpDisplay")
      .base<Component>()
      .field("mode", &HeadsUpDisplay::mode)
      .field("playingUi", &HeadsUpDisplay::playingUi)
      .field("gameOverUi", &HeadsUpDisplay::gameOverUi)
      .field("speedSource", &HeadsUpDisplay::speedSource)
      .field("speedText", &HeadsUpDisplay::speedText)
      .method("SetMode", &HeadsUpDisplay::SetMode);
}

}  // namespace dq::kit
