#pragma once
// Turns drags on a touch area into an orbit of this object (a camera or its rig) around a target:
// horizontal drags add to an unbounded angle, vertical ones to a clamped pitch, which is eased in
// while the object keeps facing the target. Only drag events move it; nothing runs per frame.
// The touch area passes its drags here through a PointerRelay (or this sits on the area itself).

#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace game {

class MyTouchPad : public dq::Component, public dq::DragHandler {
 public:
  dq::Ref<dq::GameObject> target;  ///< the point it keeps looking at; none: no facing step
  float orbitXSpeed = 0.0f;        ///< horizontal drag sensitivity
  float orbitYSpeed = 0.0f;        ///< vertical drag sensitivity
  float minOrbitY = 0.0f;          ///< lowest vertical orbit angle, degrees
  float maxOrbitY = 0.0f;          ///< highest vertical orbit angle, degrees
  float orbitY = 0.0f;             ///< accumulated vertical angle, kept in [minOrbitY, maxOrbitY]
  float orbitX = 0.0f;             ///< accumulated horizontal angle, degrees, unbounded
  glm::quat currentRotation{1, 0, 0, 0};  ///< the smoothed rotation whose pitch is applied
  glm::quat wantedRotation{1, 0, 0, 0};   ///< the rotation the last drag aimed at

  /// One drag event: `e.delta` is the pointer's movement in screen pixels since the last one.
  void OnDrag(const dq::PointerEvent& e);
  void onDrag(const dq::PointerEvent& e) override { OnDrag(e); }

  static void reflect(dq::ClassBuilder<MyTouchPad>& c);
};

}  // namespace game
