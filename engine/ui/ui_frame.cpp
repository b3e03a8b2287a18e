/*
 * Computes where an interface element lies on screen by composing frames from the root canvas down
 * to it. frameOf() finds the topmost enabled canvas, takes its frame, and applies childFrame()
 * once per object on the way down. Each frame carries a matrix to screen pixels and a rectangle
 * around its own pivot, and hit tests go back through the inverse of that matrix.
 */
#include "engine/ui/ui_frame.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat2x2.hpp>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace dq {

namespace {
// Determinant of the 2x2 part: the signed factor by which areas grow. It is negative for a plain
// canvas frame, whose y axis is flipped, hence the fabs() in the callers.
float linearPart(const glm::mat3& m) { return m[0][0] * m[1][1] - m[1][0] * m[0][1]; }
}  // namespace

glm::vec2 UiFrame::toScreenPoint(glm::vec2 local) const { return glm::vec2(toScreen * glm::vec3(local, 1.0f)); }

glm::vec2 UiFrame::toLocalPoint(glm::vec2 px) const {
  return glm::vec2(glm::inverse(toScreen) * glm::vec3(px, 1.0f));
}

// Axis scales of 2 and 8 give an area factor of 16, so 4 pixels per unit.
float UiFrame::pixelsPerUnit() const { return std::sqrt(std::fabs(linearPart(toScreen))); }

bool UiFrame::degenerate() const { return std::fabs(linearPart(toScreen)) < 1e-12f; }

bool UiFrame::contains(glm::vec2 px) const {
  if (degenerate()) return false;
  const glm::vec2 p = toLocalPoint(px);
  return p.x >= rectMin.x && p.x <= rectMax.x && p.y >= rectMin.y && p.y <= rectMax.y;
}

float canvasScale(const Canvas& canvas, glm::ivec2 screen) {
  if (!canvas.scaleWithScreenSize) return canvas.scaleFactor > 0 ? canvas.scaleFactor : 1.0f;
  const glm::vec2 ref = canvas.referenceResolution;
  if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float match = std::clamp(canvas.matchWidthOrHeight, 0.0f, 1.0f);
  const float logW = std::log2(float(screen.x) / ref.x);
  const float logH = std::log2(float(screen.y) / ref.y);
  // Blending the logarithms mixes the ratios evenly: a 1600x600 screen with reference 800x600 has
  // logs 1 and 0, so match 0.5 gives a scale of about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

UiFrame canvasFrame(const Canvas& canvas, glm::ivec2 screen) {
  const float s = canvasScale(canvas, screen);
  const glm::vec2 size = glm::vec2(screen) / s;
  UiFrame f;
  f.rectMin = -size * 0.5f;
  f.rectMax = size * 0.5f;
  // Flips y and moves the origin to the middle of the screen, so local (0, 0) lands on the centre
  // pixel position.
  f.toScreen = glm::mat3(glm::vec3(s, 0, 0), glm::vec3(0, -s, 0),
                         glm::vec3(float(screen.x) * 0.5f, float(screen.y) * 0.5f, 1));
  return f;
}

UiFrame childFrame(const UiFrame& parent, GameObject& child) {
  UiFrame f;
  glm::vec2 pivotAt;
  if (UiRect* r = child.getComponent<UiRect>()) {
    const glm::vec2 size = r->sizeIn(parent.size());
    pivotAt = r->placePivot(parent.rectMin, parent.rectMax);
    // The pivot becomes the origin: size 100x40 with pivot (0.5, 0) gives a rectangle from (-50,
    // 0) to (50, 40).
    f.rectMin = -size * r->pivot;
    f.rectMax = size * (1.0f - r->pivot);
  } else {
    pivotAt = glm::vec2(child.transform().localPosition());
    // Subtracting the child's position keeps its rectangle over the parent's when it is neither
    // rotated nor scaled.
    f.rectMin = parent.rectMin - pivotAt;
    f.rectMax = parent.rectMax - pivotAt;
  }
  const Transform& t = child.transform();
  const glm::vec3 xAxis = t.localRotation() * glm::vec3(1, 0, 0);
  // Only the turn of the x axis within the plane is kept, as the interface is flat.
  const float angle = std::atan2(xAxis.y, xAxis.x);
  const glm::vec2 scale = glm::vec2(t.localScale());
  const float c = std::cos(angle), s = std::sin(angle);
  const glm::mat3 local(glm::vec3(c * scale.x, s * scale.x, 0), glm::vec3(-s * scale.y, c * scale.y, 0),
                        glm::vec3(pivotAt, 1));
  // Applied right to left: the child's point is scaled, rotated and moved to its pivot, then
  // mapped by the parent.
  f.toScreen = parent.toScreen * local;
  return f;
}

Canvas* rootCanvasOf(const GameObject& object) {
  Canvas* root = nullptr;
  // The walk does not stop at the first canvas found; each enabled one higher up replaces it, so
  // nested canvases share the topmost one's screen.
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

bool frameOf(GameObject& object, glm::ivec2 screen, UiFrame& out) {
  Canvas* canvas = rootCanvasOf(object);
  if (!canvas) return false;
  std::vector<GameObject*> chain;
  for (GameObject* o = &object; o != &canvas->gameObject(); o = o->parent()) chain.push_back(o);
  UiFrame f = canvasFrame(*canvas, screen);
  // The chain was gathered from the object upwards, so it is read backwards: each frame needs its
  // parent's first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = childFrame(f, **it);
  out = f;
  return true;
}

}  // namespace dq
