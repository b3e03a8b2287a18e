#pragma once
// The placement of one interface element on the screen, worked out from its canvas down.

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace dq {

class Canvas;
class GameObject;

/// An element's own frame: origin at its pivot, canvas units, y up; `toScreen` maps it to screen
/// pixels (y down). Its rectangle is rectMin..rectMax in that frame.
struct UiFrame {
  glm::mat3 toScreen{1.0f};
  glm::vec2 rectMin{0.0f};
  glm::vec2 rectMax{0.0f};

  /// Screen pixel of a point of the own frame.
  glm::vec2 toScreenPoint(glm::vec2 local) const;
  /// Point of the own frame under a screen pixel (meaningless when degenerate()).
  glm::vec2 toLocalPoint(glm::vec2 px) const;
  /// Screen pixels per canvas unit (geometric mean of the two axes).
  float pixelsPerUnit() const;
  /// True when the element has no area on screen (a zero scale somewhere up the chain).
  bool degenerate() const;
  /// True when screen pixel `px` lies inside the rectangle.
  bool contains(glm::vec2 px) const;
  glm::vec2 size() const { return rectMax - rectMin; }
};

/// Scale of canvas units to screen pixels for `canvas` on a screen of `screen` pixels.
float canvasScale(const Canvas& canvas, glm::ivec2 screen);
/// Frame of a root canvas: its rectangle is the whole screen, pivot in the middle.
UiFrame canvasFrame(const Canvas& canvas, glm::ivec2 screen);
/// Frame of `child` inside its parent's `parent` frame (a child without UiRect fills the parent).
/// Updates the child's transform as UiRect::placePivot says.
UiFrame childFrame(const UiFrame& parent, GameObject& child);
/// Frame of `object` from its root canvas down; false if no enabled canvas holds it.
bool frameOf(GameObject& object, glm::ivec2 screen, UiFrame& out);
/// The canvas whose screen `object` is drawn on (the topmost one above it), or nullptr.
Canvas* rootCanvasOf(const GameObject& object);

}  // namespace dq
