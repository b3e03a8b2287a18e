#pragma once
// Passes the pointer events of an interface element on to the handlers of another object: a touch
// area in the interface whose drags turn a camera rig elsewhere in the scene.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace dq {

class GameObject;

/// Needs a graphic on its object that the pointer can hit. Every event it gets goes, unchanged, to
/// the active, enabled handlers of that kind on `target` (none: the events stop here).
class PointerRelay : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public DragHandler {
 public:
  Ref<GameObject> target;

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPointerClick(const PointerEvent& e) override;
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;

  static void reflect(ClassBuilder<PointerRelay>& c);
};

}  // namespace dq
