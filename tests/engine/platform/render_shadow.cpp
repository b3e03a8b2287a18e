// Opens a window (SDL_VIDEODRIVER=offscreen in the test) and checks that the sun's shadow lands
// where it should: a crate floats above a floor with the sun straight overhead. At high quality
// the floor under the crate is darker than the floor beside it; at low quality, or when the crate
// is set not to cast, the two match. A glowing (unlit) crate never casts.
// Exit codes: 0 pass, 1 fail, 77 skipped because no OpenGL context can be had at all.
//
//   render_shadow [--out-prefix PATH]   (writes PATH-high.png, PATH-nocast.png, PATH-low.png ...)

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "tests/engine/platform/render_test_support.h"

namespace {

using namespace dq;
using namespace dq::render_test;


}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string prefix = "render_shadow";
  for (int i = 1; i + 1 < argc; i += 2)
    if (!std::strcmp(argv[i], "--out-prefix")) prefix = argv[i + 1];

  World world;
  int exitCode = 0;
  auto platform = openWindow("render shadow", 640, 360, exitCode);
  if (!platform) return exitCode;
  RenderSystem& renderer = platform->renderer();
  renderer.attach(world);

  Camera* cam = overheadSunStage(world).camera;
  std::string error;

  auto plane = std::make_shared<Mesh>("plane", MeshBuilder::plane());
  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  addMesh(world, "Floor", plane, lit("Sand", {0.8f, 0.8f, 0.8f, 1}), {0, 0, 0}, {0, 0, 0},
          {3, 1, 3});
  // 2 m across, its underside 2 m above the floor: the camera sees the floor under it.
  GameObject& crate =
      addMesh(world, "Crate", box, lit("Red", {0.8f, 0.1f, 0.1f, 1}), {0, 3, 0}, {0, 0, 0}, {2, 2, 2});
  auto glow = std::make_shared<Material>("Glow", Shading::Unlit);
  glow->setColor({0.2f, 1.0f, 0.2f, 1});
  addMesh(world, "Lamp", box, glow, {6, 3, 0}, {0, 0, 0}, {2, 2, 2});

  // Floor pixels: under the crate, beside it, and under the glowing lamp.
  const glm::ivec2 screen = platform->drawableSize();
  const glm::vec3 under = cam->worldToScreenPoint({0, 0, 0}, screen);
  const glm::vec3 beside = cam->worldToScreenPoint({-6, 0, 0}, screen);
  const glm::vec3 underLamp = cam->worldToScreenPoint({6, 0, 0}, screen);

  struct Case {
    const char* name;
    RenderQuality quality;
    bool crateCasts;
    bool shadowUnderCrate;
    int casters;  // instances in the map: the floor (whose faces all look at the sun) and the crate
  };
  const Case cases[] = {
      {"high", RenderQuality::High, true, true, 2},
      {"nocast", RenderQuality::High, false, false, 1},
      {"low", RenderQuality::Low, true, false, 0},
  };
  for (const Case& c : cases) {
    renderer.setQuality(c.quality);
    crate.getComponent<MeshRenderer>()->castShadows = c.crateCasts;
    for (int f = 0; f < 3; ++f) {
      platform->pollEvents();
      world.step(1.0 / 60.0);
      if (f < 2) platform->present();
    }
    const int casters = renderer.stats().shadowCasters;
    const glm::ivec2 drawnAt = renderer.stats().scenePixels;
    const std::string file = prefix + "-" + c.name + ".png";
    Image img;
    if (!platform->screenshot(file, error) || !readImageFile(file, img, error)) {
      std::printf("FAIL: screenshot %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    // Low quality draws the scene smaller than the window and stretches it over it.
    const glm::ivec2 expected = c.quality == RenderQuality::Low ? glm::ivec2(384, 216) : glm::ivec2(640, 360);
    check(drawnAt == expected && img.width == 640 && img.height == 360,
          std::string(c.name) + ": scene drawn at " + std::to_string(drawnAt.x) + "x" +
              std::to_string(drawnAt.y) + ", the picture " + std::to_string(img.width) + "x" +
              std::to_string(img.height));
    platform->present();
    const glm::vec3 u = around(img, {under.x, under.y}), b = around(img, {beside.x, beside.y}),
                    l = around(img, {underLamp.x, underLamp.y});
    const std::string seen =
        std::string(c.name) + ": under " + str(u) + ", beside " + str(b) + ", under the lamp " + str(l);
    check(b.g > 0.5f, seen + ": the floor beside is lit");
    if (c.shadowUnderCrate)
      check(u.g < 0.6f * b.g, seen + ": the floor under the crate is in its shadow");
    else
      check(std::abs(u.g - b.g) < 0.05f, seen + ": the floor under the crate is lit as beside it");
    check(std::abs(l.g - b.g) < 0.05f, seen + ": the unlit lamp throws no shadow");
    check(casters == c.casters,
          std::string(c.name) + ": " + std::to_string(casters) + " instances in the shadow map");
  }
  std::printf("%s: %d failed check(s); pictures in %s-*.png\n", gFailures ? "FAIL" : "PASS",
              gFailures, prefix.c_str());
  platform.reset();
  return gFailures ? 1 : 0;
}
