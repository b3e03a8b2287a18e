/*
 * Load reschedules itself by name, with counter carrying the position between calls. From start it
 * shows child 1, then child 2; at 3 it hides both and wraps to child 0, which leaves counter at 1
 * again.
 */
#include "game/menus/loading_dots.h"

#include "engine/scene/game_object.h"

namespace game {

void LoadingDots::start() {
  counter = 1;
  Load();
}

void LoadingDots::Load() {
  dq::GameObject& self = gameObject();
  if (counter == 3) {
    for (size_t i : {size_t(1), size_t(2)})
      if (dq::GameObject* dot = self.child(i)) dot->setActive(false);
    counter = 0;
  }
  if (dq::GameObject* dot = self.child(size_t(counter))) dot->setActive(true);
  ++counter;
  invoke("Load", kStepSeconds);
}

void LoadingDots::reflect(dq::ClassBuilder<LoadingDots>& c) {
  c.name("LoadingDots")
      .base<dq::Component>()
      .field("counter", &LoadingDots::counter)
      .method("Load", &LoadingDots::Load);
}

}  // namespace game
