#pragma once
// On-screen drag area: while a finger (or the mouse's primary button) drags across it, the drag's
// movement in that frame feeds two named axes of the Controls, as a mouse's movement feeds
// "Mouse X"/"Mouse Y" on a desktop; the axes read 0 again in a frame without movement. It is the
// touch screen's way to turn a camera that reads those axes.

#include <limits>
#include <string>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace dq {

/// Needs a graphic on its object that the pointer can hit (an Image, transparent if need be).
class TouchPad : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
 public:
  std::string horizontalAxis = "Mouse X";  ///< fed with the sideways movement (right positive)
  std::string verticalAxis = "Mouse Y";    ///< fed with the vertical movement (up positive)
  /// Axis units per screen pixel moved in one frame.
  float sensitivity = 0.05f;

  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override;
  /// The movement of this frame has been read by every frame step: the next frame starts at 0.
  void lateUpdate() override;

  static void reflect(ClassBuilder<TouchPad>& c);

 private:
  static constexpr int kNone = std::numeric_limits<int>::min();
  void publish(float x, float y);  // adds to this frame's movement and hands it to the axes

  int pointer_ = kNone;  // one finger drives the pad
  float frameX_ = 0.0f;  // this frame's movement, in axis units
  float frameY_ = 0.0f;
};

}  // namespace dq
