#pragma once
// Press feedback for an on-screen button or slider: a pressed button shrinks to 90 % while the
// finger is down, and a slider (a steering slider) springs back to its middle when let go.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/slider.h"

namespace game {

class PointerDownCheck : public dq::Component,
                         public dq::PointerDownHandler,
                         public dq::PointerUpHandler {
 public:
  dq::Ref<dq::Slider> slider;  ///< the slider on this object, found at creation; may be none
  bool pressing = false;       ///< true between a press and its release
  bool pressState = false;     ///< whether the element shrinks while pressed

  void awake() override;
  void onPointerDown(const dq::PointerEvent& e) override;
  void onPointerUp(const dq::PointerEvent& e) override;
  /// The interface's press notification: 1 when a press begins, 0 when it ends.
  void OnPress(int pressed);

  static void reflect(dq::ClassBuilder<PointerDownCheck>& c);
};

}  // namespace game
