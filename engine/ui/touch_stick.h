#pragma once
// On-screen joystick: a press inside its rectangle and the drags that follow move two named axes
// of the Controls (-1..1 each, up positive); they return to 0 when the finger lifts. With no
// finger on it, its knob shows what the keys or a gamepad do to the same axes.

#include <glm/vec2.hpp>
#include <limits>
#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace dq {

/// Needs a graphic on its object that the pointer can hit (an Image, transparent if need be).
class TouchStick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
 public:
  std::string horizontalAxis = "Horizontal";  ///< axis fed with x (right positive); empty: none
  std::string verticalAxis = "Vertical";      ///< axis fed with y (up positive); empty: none
  float radius = 100.0f;   ///< canvas units from the centre for a full deflection
  float deadZone = 0.1f;   ///< fraction of the radius that still reads 0
  bool floating = false;   ///< centre where the finger lands instead of the rectangle's centre
  Ref<UiRect> handle;      ///< knob shown at the deflection (its anchored position moves), may be none
                           ///< while a finger holds the stick the finger moves it; otherwise the
                           ///< axes' values from any other source (keys, a pad, a script) do

  /// Current deflection, each axis -1..1, length at most 1.
  glm::vec2 value() const { return value_; }
  bool isHeld() const { return pointer_ != kNone; }

  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override;
  /// No finger on it: puts the knob where the axes' current values put it.
  void update() override;

  static void reflect(ClassBuilder<TouchStick>& c);

 private:
  static constexpr int kNone = std::numeric_limits<int>::min();
  void track(const PointerEvent& e);
  void publish(glm::vec2 v);
  /// Puts the knob at deflection `v` from where it rests (taken from its first position).
  void showKnob(glm::vec2 v);

  int pointer_ = kNone;
  glm::vec2 centre_{0.0f};  // in the stick's own frame
  glm::vec2 value_{0.0f};
  glm::vec2 handleRest_{0.0f};
  Ref<UiRect> restOf_;  // the knob handleRest_ was taken from
};

}  // namespace dq
