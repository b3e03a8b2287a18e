/*
 * Sorts an SDL event into one EventAction by its type, and window events by their subtype as well.
 * It keeps no state and carries nothing out: SdlPlatform::pollEvents() calls it for each event it
 * takes from the queue and acts on the answer. Types not listed come out as None.
 */
#include "engine/platform/event_routing.h"

namespace dq {

EventAction classifyEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return EventAction::Close;
    case SDL_APP_WILLENTERBACKGROUND:
      return EventAction::FocusLost;
    case SDL_APP_DIDENTERFOREGROUND:
      return EventAction::FocusGained;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          return EventAction::Close;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return EventAction::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return EventAction::FocusLost;
        // SDL can send both for one resize; pollEvents() compares sizes, so the second changes
        // nothing.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          return EventAction::Resized;
        default:
          return EventAction::None;
      }
    case SDL_KEYDOWN:
      // Repeats are dropped so that holding F11 toggles once instead of flickering.
      if (e.key.keysym.sym == SDLK_F11)
        return e.key.repeat ? EventAction::None : EventAction::ToggleFullscreen;
      return EventAction::Input;
    case SDL_KEYUP:
      // The release is dropped as well, or the input code would see a key go up that never went
      // down.
      return e.key.keysym.sym == SDLK_F11 ? EventAction::None : EventAction::Input;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_MULTIGESTURE:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
      return EventAction::Input;
    default:
      return EventAction::None;
  }
}

}  // namespace dq
