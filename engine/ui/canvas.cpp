/*
 * Registers a canvas's scaling settings and draw order with reflection, on top of its Component
 * base; layout and drawing happen elsewhere.
 */
#include "engine/ui/canvas.h"

namespace dq {

void Canvas::reflect(ClassBuilder<Canvas>& c) {
  c.name("Canvas")
      .base<Component>()
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .field("scaleFactor", &Canvas::scaleFactor)
      .field("sortOrder", &Canvas::sortOrder);
}

}  // namespace dq
