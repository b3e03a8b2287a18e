/*
 * Draws screen-space triangles by gathering them in memory and sending them to OpenGL in runs that
 * share a texture. begin() opens a pass, drawTriangles() appends to batch_, and flush() uploads
 * and draws the batch when the texture changes or the outermost end() closes the pass. Draw order
 * is kept, so later triangles blend over earlier ones.
 */
#include "engine/render/gl_painter2d.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <glm/common.hpp>

#include "engine/render/gpu_cache.h"
#include "engine/render/shader_sources.h"

namespace dq {

// If the program fails to build, error is set and no GL buffers are made; valid() is then false
// and flush() throws its batches away.
GlPainter2D::GlPainter2D(GpuCache& cache, std::string& error) : cache_(cache) {
  program_ = GlProgram::build("painter", shaders::kPainterVertex, shaders::kPainterFragment, error);
  if (!program_) return;
  uScreen_ = program_.uniform("u_screen");
  uTex_ = program_.uniform("u_tex");
  vao_ = GlVertexArray::create();
  vbo_ = GlBuffer::create();
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  const GLsizei stride = sizeof(Vertex2D);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);
}

void GlPainter2D::begin(glm::ivec2 size) {
  // A nested begin() only counts: its size is ignored and the outer pass keeps its batch.
  if (depth_++ > 0) return;
  size_ = glm::max(size, glm::ivec2(1));
  drawCalls_ = 0;
  triangles_ = 0;
  batch_.clear();
  batchTexture_ = nullptr;
}

void GlPainter2D::drawTriangles(const Vertex2D* vertices, size_t count, const Texture* texture) {
  assert(depth_ > 0 && "Painter2D::drawTriangles outside begin()/end()");
  assert(count % 3 == 0 && "Painter2D::drawTriangles needs whole triangles");
  if (depth_ == 0 || count < 3) return;
  if (!batch_.empty() && texture != batchTexture_) flush();
  // Only the pointer is kept until flush() hands it to the cache, so the texture must live at
  // least that long.
  batchTexture_ = texture;
  batch_.insert(batch_.end(), vertices, vertices + (count - count % 3));
}

void GlPainter2D::end() {
  assert(depth_ > 0 && "Painter2D::end without begin");
  if (depth_ == 0 || --depth_ > 0) return;
  flush();
  lastDrawCalls_ = drawCalls_;
  lastTriangles_ = triangles_;
}

void GlPainter2D::flush() {
  if (batch_.empty() || !program_) {
    batch_.clear();
    return;
  }
  // This state is set for each batch and not restored: later code that writes or clears depth must
  // turn the depth mask on again.
  glViewport(0, 0, size_.x, size_.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform2f(uScreen_, float(size_.x), float(size_.y));
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache_.texture(batchTexture_));
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
  const size_t bytes = batch_.size() * sizeof(Vertex2D);
  // Doubling limits regrowth: with 1000 bytes held, a need of 1200 gives 2000 and one of 5000
  // gives 5000.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  // Orphan the old storage so the driver need not wait for the previous batch's draw.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), batch_.data());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  triangles_ += int(batch_.size() / 3);
  batch_.clear();
}

}  // namespace dq
