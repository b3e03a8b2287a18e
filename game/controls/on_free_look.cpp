/*
 * Copies the current touch, or the mouse posing as one, on every frame a pointer is down, then
 * enables the FreeLookCam and logs the position.
 */
#include "game/controls/on_free_look.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/garage/free_look_cam.h"
#include "engine/scene/world.h"

namespace game {

void OnFreeLook::update() {
  const dq::Input* input = world().service<dq::Input>();
  if (!input || !input->pointerDown()) return;
  if (input->touchCount() > 0) {
    touch = input->touch(0);
  } else {
    // A fresh Touch clears whatever an earlier finger left in the fields not set below.
    touch = dq::Touch{};
    touch.fingerId = dq::Input::kMousePointer;
    touch.position = input->pointerPosition();
  }
  // Repeated while the pointer is held, not just on the first frame; without a rig the touch is
  // still logged.
  if (auto* rig = gameObject().getComponent<FreeLookCam>()) rig->setEnabled(true);
  dq::Log::info("In Touch");
  char position[64];
  std::snprintf(position, sizeof position, "(%.1f, %.1f)", touch.position.x, touch.position.y);
  dq::Log::info(std::string("Touch Position : ") + position);
}

void OnFreeLook::reflect(dq::ClassBuilder<OnFreeLook>& c) {
  c.name("OnFreeLook").base<dq::Component>();
}

}  // namespace game
