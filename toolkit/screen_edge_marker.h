#pragma once
// Markers for world points on the interface: over the point while it is on screen, an arrow at
// the edge of a given area pointing its way while it is not (off to a side or behind the camera).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/ui/gui.h"

namespace dq {
class Camera;
}  // namespace dq

namespace dq::kit {

/// Where one marker goes, screen pixels (y down).
struct EdgePlacement {
  glm::vec2 position{0.0f};   ///< the marker's centre
  glm::vec2 direction{0.0f, 1.0f};  ///< unit, from the area's centre toward the point (y down)
  bool onScreen = false;      ///< the point is in front of the camera and inside the area
  bool drawn = true;          ///< false: left out, no clear place for it (see dropWhenCrowded)
};

/// Places the marker of a point whose projection is `screenPoint` (Camera::worldToScreenPoint:
/// pixels from the top left, z = distance ahead of the camera, negative behind it). A point in
/// front and inside `area` is marked where it is; any other is marked on the area's border, in
/// the direction of the point from the area's centre (a point behind the camera shows on the side
/// it lies to, and straight behind at the bottom).
EdgePlacement placeOnEdge(glm::vec3 screenPoint, const GuiRect& area);

/// True when the point of `screenPoint` (as for placeOnEdge) is in front of the camera and inside
/// a `screen`-sized window.
bool isOnScreen(glm::vec3 screenPoint, glm::ivec2 screen);

/// An arrow glyph for a direction on the screen (y down), one of eight.
const char* arrowGlyph(glm::vec2 direction);

/// The part of a `screen`-sized window markers may use: inset by `margin` pixels on every side,
/// and below every rectangle of `keepClear` (screen rectangles of interface elements, see
/// ScreenRects) that lies in the top third of the screen (the heads-up read-outs, the radar, the
/// hint), so no marker covers them.
GuiRect markerArea(glm::ivec2 screen, float margin, const std::vector<GuiRect>& keepClear);

/// True when `box` overlaps a rectangle of `keepClear` (all screen pixels).
bool coversAny(const GuiRect& box, const std::vector<GuiRect>& keepClear);

/// How a marker looks.
struct EdgeMarkerStyle {
  glm::vec4 color{1.0f};
  int fontSize = 32;              ///< pixels
  std::string overPoint = "\u25BC";  ///< drawn above the point while it is on screen ("" none)
  std::string underPoint = "\u25B2";  ///< drawn below it instead when it lies above the area
  std::string caption;            ///< drawn under the marker (a distance), may be empty
  /// An arrow that finds no place clear of `keepClear` is left out instead of drawn over the
  /// others (one of many enemies' arrows may go; the one objective's may not).
  bool dropWhenCrowded = false;
};

/// Draws the marker of world point `world` seen by `camera` with Gui labels (call from an onGUI
/// step): while the point is on screen, `overPoint` and the caption over it, moved into `area`
/// where the point lies outside it (under a read-out); otherwise an arrow on the border of `area`
/// (placeOnEdge), moved inward while it would cover a rectangle of `keepClear` (the controls at
/// the sides, arrows drawn before it). Returns where it went; `onScreen` tells which of the two it
/// drew. When `drawn` is given, the rectangles of the glyph or arrow and of the caption are added to it.
EdgePlacement drawEdgeMarker(const Camera& camera, glm::ivec2 screen, const GuiRect& area,
                             glm::vec3 world, const EdgeMarkerStyle& style,
                             const std::vector<GuiRect>& keepClear = {},
                             std::vector<GuiRect>* drawn = nullptr);

}  // namespace dq::kit
