#pragma once
// Shader programs. Sources are written for both GLSL 3.30 core and GLSL ES 3.00: the one
// version/precision preamble below is put in front of every stage.

#include <string>
#include <string_view>

#include "engine/render/gl_handles.h"

namespace dq {

/// The two preambles; the shader check (tests/engine/render/shader_export.cpp) compiles with both.
inline constexpr std::string_view kGlslCorePreamble = "#version 330 core\n";
inline constexpr std::string_view kGlslEsPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
/// "#version 330 core" on desktop; "#version 300 es" with precision lines when built with DQ_GLES.
std::string_view glslPreamble();

class GlProgram {
 public:
  GlProgram() = default;
  /// Compiles and links; on failure returns an empty program and the driver's log in `error`.
  /// `defines` ("#define X 1\n" lines) go after the preamble of both stages.
  static GlProgram build(std::string_view name, std::string_view vertexBody,
                         std::string_view fragmentBody, std::string& error,
                         std::string_view defines = {});
  explicit operator bool() const { return bool(program_); }
  GLuint id() const { return program_.id(); }
  void use() const { glUseProgram(program_.id()); }
  /// Location of a uniform, -1 if the linker dropped it.
  GLint uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }

 private:
  GlProgramName program_;
};

}  // namespace dq
