#pragma once
// What the interface draws with: textured, coloured triangles in screen pixels. The renderer
// implements it with the GPU; tests use a recording painter, headless a null one.

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace dq {

class Texture;

/// One corner of an interface triangle. Screen pixels, origin at the top left, y down.
struct Vertex2D {
  glm::vec2 position;
  glm::vec2 uv;     ///< v from the top of the texture
  glm::vec4 color;  ///< multiplies the texture; straight (not premultiplied) alpha
};

class Painter2D {
 public:
  virtual ~Painter2D() = default;
  /// Starts the interface pass for a screen of `size` pixels (drawn over the 3D scene).
  virtual void begin(glm::ivec2 size) = 0;
  /// Draws `count` vertices as a triangle list (count is a multiple of 3); `texture` nullptr
  /// means plain white. Calls with the same texture in a row are batched.
  virtual void drawTriangles(const Vertex2D* vertices, size_t count, const Texture* texture) = 0;
  /// Ends the pass and flushes.
  virtual void end() = 0;
  /// Number of GPU draw calls the last pass took (0 for painters that do not draw).
  virtual int drawCalls() const { return 0; }
};

/// Draws nothing (headless).
class NullPainter2D final : public Painter2D {
 public:
  void begin(glm::ivec2) override {}
  void drawTriangles(const Vertex2D*, size_t, const Texture*) override {}
  void end() override {}
};

}  // namespace dq
