/*
 * Collects triangles into batches by texture and hands them to the painter in order. add() looks
 * for an earlier batch it can join without changing what covers what, and opens a new one
 * otherwise. Only the first used_ batches are live; the rest are kept for their memory. Textures
 * are held as plain pointers, so they must outlive submit().
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cassert>
#include <glm/common.hpp>

namespace dq {

namespace {
bool overlaps(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax) {
  // Strict comparisons: rectangles that only share an edge do not overlap, so neighbouring quads
  // can still be batched.
  return aMin.x < bMax.x && bMin.x < aMax.x && aMin.y < bMax.y && bMin.y < aMax.y;
}
}  // namespace

void UiDrawList::clear() {
  // add() reuses these slots without emptying them, so their vertices must be cleared here.
  for (size_t i = 0; i < used_; ++i) batches_[i].vertices.clear();
  used_ = 0;
}

void UiDrawList::add(const Texture* texture, const Vertex2D* vertices, size_t count) {
  assert(count % 3 == 0 && "UiDrawList::add takes whole triangles");
  if (count == 0) return;
  glm::vec2 lo = vertices[0].position, hi = lo;
  for (size_t i = 1; i < count; ++i) {
    lo = glm::min(lo, vertices[i].position);
    hi = glm::max(hi, vertices[i].position);
  }
  // Walk back over the batches drawn after the last one with this texture; stop at an overlap.
  Batch* target = nullptr;
  for (size_t i = used_; i-- > 0;) {
    Batch& b = batches_[i];
    if (b.texture == texture) {
      target = &b;
      break;
    }
    // Joining a batch before this one would draw the new triangles under it. Bounds cover a whole
    // batch, so a gap inside them also counts as an overlap, which costs a batch but not
    // correctness.
    if (overlaps(lo, hi, b.boundsMin, b.boundsMax)) break;
  }
  if (!target) {
    if (used_ == batches_.size()) batches_.emplace_back();
    target = &batches_[used_++];
    target->texture = texture;
    target->boundsMin = lo;
    target->boundsMax = hi;
  }
  target->vertices.insert(target->vertices.end(), vertices, vertices + count);
  target->boundsMin = glm::min(target->boundsMin, lo);
  target->boundsMax = glm::max(target->boundsMax, hi);
}

void UiDrawList::addQuad(const Texture* texture, const Vertex2D corners[4]) {
  const Vertex2D tri[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
  add(texture, tri, 6);
}

void UiDrawList::submit(Painter2D& painter) const {
  for (size_t i = 0; i < used_; ++i)
    painter.drawTriangles(batches_[i].vertices.data(), batches_[i].vertices.size(), batches_[i].texture);
}

size_t UiDrawList::vertexCount() const {
  size_t n = 0;
  for (size_t i = 0; i < used_; ++i) n += batches_[i].vertices.size();
  return n;
}

}  // namespace dq
