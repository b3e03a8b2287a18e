#pragma once
// Pointer events of the interface. A component receives them by also deriving from one of the
// handler interfaces below. An event goes to the topmost widget under the pointer that is hit
// (a graphic with raycastTarget set), then up its parents to the first object with a component
// that handles that kind of event; every active, enabled handler component on that object gets it.
//
//   down   the object that handles the press takes it (a PointerDownHandler, or else a
//          PointerClickHandler); it also gets the "OnPress" notification with 1
//   drag   each move of a pressed pointer goes to the first DragHandler found at the press
//   up     goes to the object that took the press, wherever the pointer is now; "OnPress" with 0
//   click  after up, if the pointer is over the object that took the press
//
// "OnPress": every component of the pressed object whose class registers a method "OnPress"
// taking an int gets 1 when the press begins and 0 when it ends (World::sendMessage).

#include <glm/vec2.hpp>

namespace dq {

class GameObject;
class UiSystem;

/// What a handler is told. Lives for the duration of the call: do not keep it.
struct PointerEvent {
  int pointerId = 0;                ///< 0 the mouse, 1.. fingers, negative for scripted clicks
  glm::vec2 position{0.0f};         ///< screen pixels, origin at the top left, y down
  glm::vec2 delta{0.0f};            ///< movement since this pointer's previous event, pixels
  glm::vec2 pressPosition{0.0f};    ///< where the press began
  GameObject* pressed = nullptr;    ///< the object that took the press (nullptr if none)
  GameObject* hit = nullptr;        ///< the object under the pointer (nullptr if none)
  UiSystem* system = nullptr;       ///< the interface that sent it (for screen-to-rect conversions)
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& e) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& e) = 0;
};

/// Drags: onBeginDrag before the first onDrag of a press, onEndDrag when it is let go.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent& e) = 0;
  virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace dq
