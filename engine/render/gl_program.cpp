/*
 * Builds a linked GL program from two shader bodies. build() has compile() turn each stage into a
 * shader object, links the pair, and moves the program into its result only after the link
 * succeeds, so a failed build comes back empty with the reason in error. It needs a current GL
 * context.
 */
#include "engine/render/gl_program.h"

#include <algorithm>
#include <vector>

namespace dq {

std::string_view glslPreamble() {
#if defined(DQ_GLES)
  return kGlslEsPreamble;
#else
  return kGlslCorePreamble;
#endif
}

namespace {

GLuint compile(GLenum stage, std::string_view defines, std::string_view body, std::string& log) {
  // GLSL wants #version ahead of any other code, so the preamble leads, and the defines come
  // before the body that may test them.
  const std::string source = std::string(glslPreamble()) + std::string(defines) + std::string(body);
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so the buffer reads as an empty string if the driver reports no
    // log.
    std::vector<char> buf(size_t(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, buf.data());
    log = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + buf.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram GlProgram::build(std::string_view name, std::string_view vertexBody,
                           std::string_view fragmentBody, std::string& error,
                           std::string_view defines) {
  GlProgram p;
  std::string log;
  const GLuint vs = compile(GL_VERTEX_SHADER, defines, vertexBody, log);
  // A failed vertex stage skips this one, so log keeps the first message.
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, defines, fragmentBody, log) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string(name) + ": " + log;
    return p;
  }
  GlProgramName prog = GlProgramName::create();
  glAttachShader(prog.id(), vs);
  glAttachShader(prog.id(), fs);
  glLinkProgram(prog.id());
  glDeleteShader(vs);  // flagged; freed with the program
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(prog.id(), GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(size_t(std::max(len, 1)));
    glGetProgramInfoLog(prog.id(), len, nullptr, buf.data());
    error = std::string(name) + ": link: " + buf.data();
    return p;
  }
  p.program_ = std::move(prog);
  return p;
}

}  // namespace dq
