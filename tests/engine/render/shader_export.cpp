// Writes every stage of every renderer program, in each variant the renderer builds, as the driver
// would see it under GLSL ES 3.00 and GLSL 3.30 core: OUT_DIR/NAME.{es,core}.{vert,frag}. The
// shader check (check_shaders.sh) runs glslangValidator over them, so a construct one of the two
// languages lacks fails here rather than on a phone. Usage: shader_export OUT_DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/gl_program.h"
#include "engine/render/shader_sources.h"

namespace {

struct Program {
  std::string name;
  const char* vertex;
  const char* fragment;
  std::string defines;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: shader_export OUT_DIR\n";
    return 2;
  }
  namespace s = dq::shaders;
  std::vector<Program> programs = {
      {"shadow", s::kShadowVertex, s::kShadowFragment, ""},
      {"sky", s::kSkyVertex, s::kSkyFragment, ""},
      {"particle", s::kParticleVertex, s::kParticleFragment, ""},
      {"painter", s::kPainterVertex, s::kPainterFragment, ""},
  };
  // The surface program's variants, as RenderSystem builds them (cut-out, shadows, caustics).
  for (int v = 0; v < 8; ++v) {
    std::string defines, name = "surface";
    if (v & 1) defines += "#define ALPHA_CUTOUT 1\n", name += "_cutout";
    if (v & 2) defines += "#define SHADOWS 1\n", name += "_shadows";
    if (v & 4) defines += "#define CAUSTICS 1\n", name += "_caustics";
    programs.push_back({name, s::kSurfaceVertex, s::kSurfaceFragment, defines});
  }
  const std::filesystem::path out(argv[1]);
  std::filesystem::create_directories(out);
  int written = 0;
  for (const Program& p : programs) {
    for (auto [lang, preamble] : {std::pair{"es", dq::kGlslEsPreamble}, std::pair{"core", dq::kGlslCorePreamble}}) {
      for (auto [stage, body] : {std::pair{"vert", p.vertex}, std::pair{"frag", p.fragment}}) {
        std::ofstream f(out / (p.name + "." + lang + "." + stage));
        f << preamble << p.defines << body;
        written += bool(f) ? 1 : 0;
      }
    }
  }
  std::cout << written << " shader stages written to " << out.string() << "\n";
  return written == int(programs.size()) * 4 ? 0 : 1;
}
