#include "toolkit/screen_edge_marker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/geometric.hpp>

#include "engine/render/camera.h"

namespace dq::kit {

EdgePlacement placeOnEdge(glm::vec3 screenPoint, const GuiRect& area) {
  EdgePlacement out;
  const glm::vec2 centre(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
  const glm::vec2 half(std::max(area.width * 0.5f, 1.0f), std::max(area.height * 0.5f, 1.0f));
  glm::vec2 d = glm::vec2(screenPoint) - centre;
  if (screenPoint.z > 0.0f) {
    if (std::fabs(d.x) <= half.x && std::fabs(d.y) <= half.y) {
      out.onScreen = true;
      out.position = glm::vec2(screenPoint);
      const float len = glm::length(d);
      out.direction = len > 1e-3f ? d / len : glm::vec2(0.0f, 1.0f);
      return out;
    }
  } else {
    // Behind the camera the projection comes out mirrored through the centre.
    d = -d;
    if (glm::length(d) < 1e-3f) d = {0.0f, 1.0f};
  }
  if (!std::isfinite(d.x) || !std::isfinite(d.y) || glm::length(d) < 1e-6f) d = {0.0f, 1.0f};
  const float scale = std::min(half.x / std::max(std::fabs(d.x), 1e-6f), half.y / std::max(std::fabs(d.y), 1e-6f));
  out.position = centre + d * scale;
  out.direction = glm::normalize(d);
  return out;
}

const char* arrowGlyph(glm::vec2 direction) {
  // Screen y points down, so an angle of +90 degrees is straight down.
  static const char* const kArrows[8] = {"\u2192", "\u2198", "\u2193", "\u2199",
                                         "\u2190", "\u2196", "\u2191", "\u2197"};
  const float angle = std::atan2(direction.y, direction.x);
  int sector = int(std::lround(angle / (3.14159265f / 4.0f)));
  sector = ((sector % 8) + 8) % 8;
  return kArrows[sector];
}

GuiRect markerArea(glm::ivec2 screen, float margin, const std::vector<GuiRect>& keepClear) {
  float top = margin;
  const float bottom = float(screen.y) - margin;
  for (const GuiRect& r : keepClear)
    if (r.y < float(screen.y) / 3.0f) top = std::max(top, r.y + r.height + margin);
  top = std::min(top, bottom - margin);
  return {margin, top, std::max(float(screen.x) - 2.0f * margin, 1.0f), std::max(bottom - top, 1.0f)};
}

namespace {
bool overlaps(const GuiRect& a, const GuiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

bool coversAny(const GuiRect& box, const std::vector<GuiRect>& keepClear) {
  return std::any_of(keepClear.begin(), keepClear.end(), [&](const GuiRect& r) { return overlaps(box, r); });
}

bool isOnScreen(glm::vec3 screenPoint, glm::ivec2 screen) {
  return screenPoint.z > 0.0f && screenPoint.x >= 0.0f && screenPoint.y >= 0.0f &&
         screenPoint.x <= float(screen.x) && screenPoint.y <= float(screen.y);
}

EdgePlacement drawEdgeMarker(const Camera& camera, glm::ivec2 screen, const GuiRect& area,
                             glm::vec3 world, const EdgeMarkerStyle& style,
                             const std::vector<GuiRect>& keepClear, std::vector<GuiRect>* drawn) {
  const glm::vec3 projected = camera.worldToScreenPoint(world, screen);
  GuiStyle g;
  g.fontSize = style.fontSize;
  g.color = style.color;
  g.alignment = TextAnchor::MiddleCenter;
  GuiStyle c = g;
  c.fontSize = std::max(10, style.fontSize * 3 / 5);
  const float box = float(style.fontSize) * 1.6f;
  const float captionW = box * 3.0f, captionH = float(c.fontSize) * 1.4f;
  EdgePlacement at;
  if (isOnScreen(projected, screen)) {
    // The glyph just above the point and the caption above it; a point under a read-out (above
    // the area) gets the stack below it instead, the glyph pointing up at it.
    at.onScreen = true;
    const float stack = box + (style.caption.empty() ? 0.0f : captionH);
    const float x = std::clamp(projected.x, area.x + captionW / 2, area.x + area.width - captionW / 2);
    const bool below = projected.y - stack < area.y;
    const float glyphTop = below ? std::max(projected.y, area.y) : std::min(projected.y, area.y + area.height) - box;
    const float captionTop = below ? glyphTop + box : glyphTop - captionH;
    at.position = {x, glyphTop + box / 2};
    const GuiRect glyphBox{x - box / 2, glyphTop, box, box};
    const GuiRect captionBox{x - captionW / 2, captionTop, captionW, captionH};
    if (!style.overPoint.empty()) {
      Gui::label(camera.world(), glyphBox, below ? style.underPoint : style.overPoint, g);
      if (drawn) drawn->push_back(glyphBox);
    }
    if (!style.caption.empty()) {
      Gui::label(camera.world(), captionBox, style.caption, c);
      if (drawn) drawn->push_back(captionBox);
    }
    return at;
  }
  at = placeOnEdge(projected, area);
  // Kept inside the area: the arrow's box is pulled back from the border by half its size. While
  // it or its caption would cover something to keep clear, it tries places beside it along the
  // border first, then further in.
  const glm::vec2 base = at.position - at.direction * (box * 0.5f);
  const glm::vec2 along(-at.direction.y, at.direction.x);
  glm::vec2 p = base;
  const auto arrowBox = [&] { return GuiRect{p.x - box / 2, p.y - box / 2, box, box}; };
  const auto captionBox = [&] {
    const glm::vec2 q = p - at.direction * box;
    return GuiRect{q.x - captionW / 2, q.y - captionH / 2, captionW, captionH};
  };
  // Every place tried keeps the arrow itself whole inside the area.
  const auto inside = [&](glm::vec2 q) {
    q.x = std::clamp(q.x, area.x + box / 2, std::max(area.x + box / 2, area.x + area.width - box / 2));
    q.y = std::clamp(q.y, area.y + box / 2, std::max(area.y + box / 2, area.y + area.height - box / 2));
    return q;
  };
  constexpr float kAside[] = {0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f};
  constexpr int kSteps = 8;
  // Only what lies near the places tried can cover one: the places run linearly in the steps in
  // and aside, so the four extremes bound them (the clamp into the area keeps that order), and
  // the boxes at them bound every box tried. The rest of the list is left out of the search,
  // which then picks the same place with a fraction of the tests.
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const float in : {0.0f, float(kSteps - 1)})
    for (const float aside : {kAside[5], kAside[6]}) {
      const glm::vec2 q = inside(base - at.direction * (in * box * 0.5f) + along * (aside * box));
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
  const glm::vec2 captionShift = -at.direction * box, captionHalf(captionW / 2, captionH / 2);
  const glm::vec2 reach = style.caption.empty() ? glm::vec2(box / 2) : glm::max(glm::vec2(box / 2), captionHalf);
  const glm::vec2 boundLo = glm::min(lo, lo + captionShift) - reach, boundHi = glm::max(hi, hi + captionShift) + reach;
  const GuiRect bound{boundLo.x, boundLo.y, boundHi.x - boundLo.x, boundHi.y - boundLo.y};
  std::vector<GuiRect> nearby;
  nearby.reserve(keepClear.size());
  for (const GuiRect& r : keepClear)
    if (overlaps(bound, r)) nearby.push_back(r);
  const auto clear = [&] {
    return !coversAny(arrowBox(), nearby) && (style.caption.empty() || !coversAny(captionBox(), nearby));
  };
  bool placed = false;
  for (int in = 0; in < kSteps && !placed; ++in)
    for (const float aside : kAside) {
      p = inside(base - at.direction * (float(in) * box * 0.5f) + along * (aside * box));
      if ((placed = clear())) break;
    }
  if (!placed) {
    // Crowded (a corner full of arrows): one more on top of them would only blur them all.
    if (style.dropWhenCrowded) {
      at.drawn = false;
      return at;
    }
    p = inside(base);
  }
  at.position = p;
  Gui::label(camera.world(), arrowBox(), arrowGlyph(at.direction), g);
  if (drawn) drawn->push_back(arrowBox());
  if (!style.caption.empty()) {
    Gui::label(camera.world(), captionBox(), style.caption, c);
    if (drawn) drawn->push_back(captionBox());
  }
  return at;
}

}  // namespace dq::kit
