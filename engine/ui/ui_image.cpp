/*
 * Draws an image or a part of it as triangles in the draw list. populate() picks the rectangle,
 * shrunk if the sprite's aspect is to be kept, and fillGeometry() cuts the filled part out of it
 * as triangles in 0..1 coordinates with matching positions. Those coordinates are then mapped into
 * the sprite's texture rectangle, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/ui/glyph_atlas.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_frame.h"

namespace dq {

namespace {

void addQuadTris(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, std::vector<glm::vec2>& out) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Point where the ray from the centre at `angle` leaves the square -1..1.
glm::vec2 squareEdge(float angle) {
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  // Dividing by the larger component puts that one at 1 or -1: 45 degrees gives (1, 1). Sine and
  // cosine are not both 0, so the divisor is not either.
  return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

}  // namespace

// Replaces the contents of both vectors with whole triangles, or leaves them empty when nothing is
// filled. They must be two different vectors, because uv is also the workspace the positions are
// read from.
void fillGeometry(FillMethod method, float amount, int origin, bool clockwise, glm::vec2 min, glm::vec2 max,
                  std::vector<glm::vec2>& positions, std::vector<glm::vec2>& uv) {
  positions.clear();
  uv.clear();
  amount = method == FillMethod::None ? 1.0f : std::clamp(amount, 0.0f, 1.0f);
  // Written as a negation so that a NaN amount is rejected as well.
  if (!(amount > 0.0f)) return;
  std::vector<glm::vec2>& local = uv;  // 0..1 of the rectangle, y up; positions follow from it
  switch (method) {
    case FillMethod::None:
      addQuadTris({0, 0}, {1, 0}, {1, 1}, {0, 1}, local);
      break;
    case FillMethod::Horizontal: {
      // Origin 1 fills from the far side: amount 0.25 covers 0.75..1 instead of 0..0.25.
      const float a = origin == 1 ? 1.0f - amount : 0.0f, b = origin == 1 ? 1.0f : amount;
      addQuadTris({a, 0}, {b, 0}, {b, 1}, {a, 1}, local);
      break;
    }
    case FillMethod::Vertical: {
      const float a = origin == 1 ? 1.0f - amount : 0.0f, b = origin == 1 ? 1.0f : amount;
      addQuadTris({0, a}, {1, a}, {1, b}, {0, b}, local);
      break;
    }
    case FillMethod::Radial360: {
      const float pi = glm::pi<float>(), quarter = pi * 0.5f;
      const float start = -quarter + float(std::clamp(origin, 0, 3)) * quarter;  // bottom, right, top, left
      const float dir = clockwise ? -1.0f : 1.0f;  // y is up, so clockwise on screen lowers the angle
      const float sweep = amount * 2.0f * pi;
      // Fan points: the start edge point, every corner the sweep passes, the end edge point.
      std::vector<float> angles{start};
      // Fills start at the middle of a side, and corners lie half a quarter turn away. From the
      // bottom (-90 degrees) the first corner is -45 counterclockwise or -135 clockwise.
      const float firstCorner = clockwise ? std::floor((start - quarter * 0.5f) / quarter) * quarter + quarter * 0.5f
                                          : std::ceil((start - quarter * 0.5f) / quarter) * quarter + quarter * 0.5f;
      for (float c = firstCorner;; c += dir * quarter) {
        const float travelled = (c - start) * dir;
        if (travelled <= 1e-5f) continue;
        // The tolerance avoids a sliver triangle when the sweep ends on a corner. From the bottom,
        // counterclockwise, amount 0.5 gives angles -90, -45, 45 and 90, so three triangles.
        if (travelled >= sweep - 1e-5f) break;
        angles.push_back(c);
      }
      angles.push_back(start + dir * sweep);
      for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 p = squareEdge(angles[i]) * 0.5f + 0.5f, q = squareEdge(angles[i + 1]) * 0.5f + 0.5f;
        // Consecutive fan points lie on the same side of the square, so each triangle's outer edge
        // follows the rectangle exactly.
        local.insert(local.end(), {glm::vec2(0.5f), p, q});
      }
      break;
    }
  }
  for (const glm::vec2& l : local) positions.push_back(min + (max - min) * l);
}

void UiImage::populate(UiDrawContext& ctx, const UiFrame& frame, glm::vec4 vertexColor) {
  glm::vec2 min = frame.rectMin, max = frame.rectMax;
  if (preserveAspect && sprite) {
    const glm::vec2 px = sprite->pixelSize();
    const glm::vec2 size = max - min;
    if (px.x > 0 && px.y > 0 && size.x > 0 && size.y > 0) {
      // The smaller ratio makes both sides fit: a 200x100 sprite in a 100x100 rectangle gets 0.5
      // and becomes 100x50, centred.
      const float s = std::min(size.x / px.x, size.y / px.y);
      const glm::vec2 fitted = px * s, centre = (min + max) * 0.5f;
      min = centre - fitted * 0.5f;
      max = centre + fitted * 0.5f;
    }
  }
  // Kept between calls to save allocations and shared by the images drawn on a thread;
  // fillGeometry() clears them first.
  static thread_local std::vector<glm::vec2> positions, uv;
  fillGeometry(fillMethod, fillAmount, fillOrigin, fillClockwise, min, max, positions, uv);
  if (positions.empty()) return;

  const Texture* texture = nullptr;
  glm::vec4 uvRect;
  if (sprite && sprite->texture) {
    texture = sprite->texture.get();
    uvRect = sprite->uvRect;
  } else {
    texture = ctx.atlas.texture().get();
    const glm::vec2 w = ctx.atlas.whiteUv();
    // A rectangle of zero size gives every vertex the same texture coordinate. Using the atlas
    // texture also lets plain rectangles share batches with text.
    uvRect = {w.x, w.y, w.x, w.y};
  }
  static thread_local std::vector<Vertex2D> vertices;
  vertices.clear();
  for (size_t i = 0; i < positions.size(); ++i) {
    // The sprite's v runs from the top; the rectangle's y runs up.
    const glm::vec2 t(uvRect.x + (uvRect.z - uvRect.x) * uv[i].x, uvRect.w + (uvRect.y - uvRect.w) * uv[i].y);
    vertices.push_back({frame.toScreenPoint(positions[i]), t, vertexColor});
  }
  ctx.list.add(texture, vertices.data(), vertices.size());
}

void UiImage::reflect(ClassBuilder<UiImage>& c) {
  c.name("Image")
      .base<Graphic>()
      .field("sprite", &UiImage::sprite)
      .field("fillMethod", &UiImage::fillMethod)
      .field("fillAmount", &UiImage::fillAmount)
      .field("fillOrigin", &UiImage::fillOrigin)
      .field("fillClockwise", &UiImage::fillClockwise)
      .field("preserveAspect", &UiImage::preserveAspect);
}

}  // namespace dq
