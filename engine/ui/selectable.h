#pragma once
// Base of the interface's pressable controls (Button, Slider): the interactable switch and the
// colour tint of the control's graphic for its state.

#include <glm/vec4.hpp>
#include <set>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace dq {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  ///< tinted by state; none: the graphic on the same object
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Interactable, active and enabled, and no canvas group above it turns interaction off.
  bool isInteractable() const;
  /// True while a pointer that went down on it is held.
  bool isPressed() const { return !pressedBy_.empty(); }

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override;
  /// Gives the target graphic the tint of the current state (the interface calls it before drawing).
  void applyTint();

  static void reflect(ClassBuilder<Selectable>& c);

 private:
  std::set<int> pressedBy_;  // pointer ids
};

}  // namespace dq
