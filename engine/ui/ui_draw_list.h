#pragma once
// The interface's triangles for one frame, grouped into as few texture batches as the drawing
// order allows: a triangle group may join an earlier batch of its texture when it overlaps
// nothing drawn in between, so the picture is the same as drawing everything in order.

#include <cstddef>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/render/painter2d.h"

namespace dq {

class Texture;

class UiDrawList {
 public:
  struct Batch {
    const Texture* texture = nullptr;
    std::vector<Vertex2D> vertices;
    glm::vec2 boundsMin{0.0f}, boundsMax{0.0f};  ///< screen pixels covered by every group in it
  };

  /// Empties the list; the batches' memory is kept for the next frame.
  void clear();
  /// Adds one group of triangles (`count` a multiple of 3) drawn with `texture`.
  void add(const Texture* texture, const Vertex2D* vertices, size_t count);
  /// Adds a quad given by its corners in order around it (two triangles 0-1-2, 0-2-3).
  void addQuad(const Texture* texture, const Vertex2D corners[4]);
  /// One drawTriangles call per batch.
  void submit(Painter2D& painter) const;

  /// The batches in drawing order.
  std::span<const Batch> batches() const { return {batches_.data(), used_}; }
  size_t vertexCount() const;

 private:
  std::vector<Batch> batches_;
  size_t used_ = 0;
};

}  // namespace dq
