#pragma once
// Owners of OpenGL object names. Each deletes its name when it dies, so it must die while the
// context that made it is current (the RenderSystem and its parts die before the window).

#include <epoxy/gl.h>

#include <utility>

namespace dq {

template <class Kind>
class GlHandle {
 public:
  GlHandle() = default;
  /// Makes a new object name.
  static GlHandle create() {
    GlHandle h;
    h.id_ = Kind::make();
    return h;
  }
  ~GlHandle() { reset(); }
  GlHandle(const GlHandle&) = delete;  // deleted on purpose: one owner per GL name
  GlHandle& operator=(const GlHandle&) = delete;
  GlHandle(GlHandle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  GlHandle& operator=(GlHandle&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_) Kind::destroy(id_);
    id_ = 0;
  }
  /// Gives up ownership without deleting (for names whose context is already gone).
  GLuint release() { return std::exchange(id_, 0); }

 private:
  GLuint id_ = 0;
};

struct GlBufferKind {
  static GLuint make() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
  }
  static void destroy(GLuint id) { glDeleteBuffers(1, &id); }
};
struct GlVertexArrayKind {
  static GLuint make() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
  }
  static void destroy(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct GlTextureKind {
  static GLuint make() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
  }
  static void destroy(GLuint id) { glDeleteTextures(1, &id); }
};
struct GlFramebufferKind {
  static GLuint make() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return id;
  }
  static void destroy(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct GlProgramKind {
  static GLuint make() { return glCreateProgram(); }
  static void destroy(GLuint id) { glDeleteProgram(id); }
};

using GlBuffer = GlHandle<GlBufferKind>;
using GlVertexArray = GlHandle<GlVertexArrayKind>;
using GlTexture = GlHandle<GlTextureKind>;
using GlFramebuffer = GlHandle<GlFramebufferKind>;
using GlProgramName = GlHandle<GlProgramKind>;

}  // namespace dq
