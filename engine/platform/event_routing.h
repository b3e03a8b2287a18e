#pragma once
// What the window does with each SDL event: the one table the platform's event loop follows.

#include <SDL.h>

namespace dq {

enum class EventAction {
  None,              ///< ignored
  Close,             ///< the window was closed: the loop ends
  ToggleFullscreen,  ///< F11 pressed (not a key repeat)
  FocusGained,       ///< window or app came to the front
  FocusLost,         ///< window or app went to the back
  Resized,           ///< the drawable size may have changed
  Input,             ///< mouse, touch, keyboard, text or gamepad: for the input code
};

/// Classifies one event.
EventAction classifyEvent(const SDL_Event& event);

}  // namespace dq
