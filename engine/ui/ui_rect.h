#pragma once
// Where an interface element sits inside its parent's rectangle.
//
// Layout units are canvas units (reference pixels, see Canvas), x right and y UP, as interface
// layouts are usually authored; only screen pixels (pointer positions, the painter) have y down.
// Anchors are fractions of the parent rectangle (0,0 its lower left corner, 1,1 its upper right).
// The element's pivot (fractions of its own rectangle) sits at `anchoredPosition` from the anchor
// point; its size is the anchors' span of the parent plus `sizeDelta`:
//   a corner button:  anchors (1,1)-(1,1), pivot (1,1), anchoredPosition (-20,-20), sizeDelta (160,80)
//   a stretched panel with a 10-unit margin:  anchors (0,0)-(1,1), sizeDelta (-20,-20)
//
// The object's Transform follows: its local position is the pivot relative to the parent's pivot
// (kept in step by every layout pass), so moving the transform (a tween to local y = 682) moves
// the element, and its local scale and rotation about z scale and turn the element and its
// children about the pivot. A scale of 0 leaves the element (and its subtree) without area.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

class UiRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};  ///< lower left anchor, fractions of the parent rectangle
  glm::vec2 anchorMax{0.5f, 0.5f};  ///< upper right anchor
  glm::vec2 pivot{0.5f, 0.5f};      ///< fractions of the own rectangle
  glm::vec2 sizeDelta{100.0f, 100.0f};  ///< size beyond the anchors' span, canvas units

  /// Pivot offset from the anchor point, canvas units (y up).
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(glm::vec2 p);

  /// Sets the four anchors and the pivot in one call.
  void setAnchors(glm::vec2 min, glm::vec2 max, glm::vec2 pivotAt);
  /// Size of the rectangle for a parent rectangle of `parentSize`, canvas units.
  glm::vec2 sizeIn(glm::vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + sizeDelta; }

  /// Layout pass: the pivot's position in the parent's frame for a parent rectangle from
  /// `parentMin` to `parentMax` (parent frame, origin at the parent's pivot). Takes over a move of
  /// the transform made since the last pass, then writes the transform's local x and y.
  glm::vec2 placePivot(glm::vec2 parentMin, glm::vec2 parentMax);

  static void reflect(ClassBuilder<UiRect>& c);

 private:
  glm::vec2 anchoredPosition_{0.0f};
  std::optional<glm::vec2> lastWritten_;  // local x, y the last pass wrote to the transform
};

}  // namespace dq
