#pragma once
// The interface painter on OpenGL: triangles in screen pixels (y down), alpha-blended over the
// 3D scene, batched while the texture stays the same.

#include <vector>

#include "engine/render/gl_handles.h"
#include "engine/render/gl_program.h"
#include "engine/render/painter2d.h"

namespace dq {

class GpuCache;

class GlPainter2D final : public Painter2D {
 public:
  /// Needs a current context; `cache` (not owned) must outlive it.
  GlPainter2D(GpuCache& cache, std::string& error);
  bool valid() const { return bool(program_); }

  /// begin/end pairs may nest (a drawer that brackets its own pass inside the renderer's):
  /// only the outermost pair starts and flushes the pass.
  void begin(glm::ivec2 size) override;
  void drawTriangles(const Vertex2D* vertices, size_t count, const Texture* texture) override;
  void end() override;
  int drawCalls() const override { return lastDrawCalls_; }
  /// Triangles drawn by the last pass.
  int triangles() const { return lastTriangles_; }

 private:
  void flush();

  GpuCache& cache_;
  GlProgram program_;
  GLint uScreen_ = -1;
  GLint uTex_ = -1;
  GlVertexArray vao_;
  GlBuffer vbo_;
  size_t capacity_ = 0;  // bytes in vbo_
  std::vector<Vertex2D> batch_;
  const Texture* batchTexture_ = nullptr;
  glm::ivec2 size_{0, 0};
  int depth_ = 0;
  int drawCalls_ = 0;
  int triangles_ = 0;
  int lastDrawCalls_ = 0;
  int lastTriangles_ = 0;
};

}  // namespace dq
