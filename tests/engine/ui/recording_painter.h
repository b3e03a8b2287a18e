#pragma once
// A Painter2D that keeps what it was asked to draw, for checking geometry without a GPU.

#include <vector>

#include "engine/render/painter2d.h"

namespace dq::test {

class RecordingPainter final : public Painter2D {
 public:
  struct Call {
    std::vector<Vertex2D> vertices;
    const Texture* texture;
  };
  void begin(glm::ivec2 size) override {
    screen = size;
    calls.clear();
    ++passes;
  }
  void drawTriangles(const Vertex2D* v, size_t count, const Texture* texture) override {
    calls.push_back({std::vector<Vertex2D>(v, v + count), texture});
  }
  void end() override { ended = true; }
  int drawCalls() const override { return int(calls.size()); }

  /// Every vertex of the pass, in drawing order.
  std::vector<Vertex2D> vertices() const {
    std::vector<Vertex2D> all;
    for (const Call& c : calls) all.insert(all.end(), c.vertices.begin(), c.vertices.end());
    return all;
  }

  glm::ivec2 screen{0};
  std::vector<Call> calls;
  int passes = 0;
  bool ended = false;
};

}  // namespace dq::test
