// Opens a window (SDL_VIDEODRIVER=offscreen in the test), builds a small sea-floor scene in code,
// draws some frames, writes a screenshot and checks that the picture really shows the scene: sky,
// fog, lit geometry, particles and the interface overlay, each in its expected colour range.
// Exit codes: 0 pass, 1 fail, 77 skipped because no OpenGL context can be had at all.
//
//   render_smoke [--out FILE] [--frames N] [--width W] [--height H]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/generated_textures.h"
#include "engine/render/image_io.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/scene/world.h"
#include "tests/engine/platform/render_test_support.h"

namespace {

using namespace dq;

using namespace render_test;


// Straight-line distance between two colours on the 0 to 1 scale. Black to white is about 1.73,
// and the 0.06 limit used below is roughly 15 of 255 levels when a single channel is off.
float dist(glm::vec3 a, glm::vec3 b) {
  return glm::length(a - b);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // LeakSanitizer exits without flushing
  std::string out = "render_smoke.png";
  int frames = 30, width = 1280, height = 720;
  // Options are read strictly in flag and value pairs. An unknown flag is skipped together with
  // its value, and a last flag with no value is ignored: in `--out a.png --frames` argc is 4, so
  // the loop stops at i = 3.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--out"))
      out = argv[i + 1];
    else if (!std::strcmp(argv[i], "--frames"))
      frames = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--width"))
      width = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--height"))
      height = std::atoi(argv[i + 1]);
  }

  // ---- initialisation ----
  World world;
  int exitCode = 0;
  // On failure openWindow has already printed the reason and set `exitCode` to 1 or 77, so main
  // only passes it on.
  auto platform = openWindow("render smoke", width, height, exitCode);
  if (!platform) return exitCode;
  std::string error;
  std::printf("driver: %s, %s\n", platform->videoDriver().c_str(),
              platform->renderer().driverInfo().c_str());
  platform->renderer().attach(world);

  // Shared by the fog, the sky's horizon and the checks below, which measure how close far pixels
  // come to it. Change it in one place only, or the distance checks lose their reference.
  const glm::vec4 fogColor{0.10f, 0.35f, 0.50f, 1.0f};
  auto& env = world.createGameObject("Environment");
  auto* settings = env.addComponent<RenderSettings>();
  settings->ambientLight = {0.25f, 0.32f, 0.40f, 1};
  settings->fog = true;
  settings->fogColor = fogColor;
  settings->fogStartDistance = 15;
  // The far crates stand 140 units in front of the camera and the far floor sample 160, both well
  // past this end distance, while the hero crate is nearer than the start distance of 15.
  settings->fogEndDistance = 80;
  auto sky = std::make_shared<Material>("Sky", Shading::Sky);
  sky->setColor({0.02f, 0.10f, 0.35f, 1});
  sky->setColor("_HorizonColor", fogColor);
  sky->setColor("_GroundColor", {0.05f, 0.20f, 0.30f, 1});
  settings->setSkybox(sky);

  auto& sun = world.createGameObject("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  auto* light = sun.addComponent<Light>();
  light->color = {1.0f, 0.97f, 0.9f, 1};
  light->intensity = 1.1f;

  auto& camObj = world.createGameObject("Main Camera");
  camObj.setTag("MainCamera");
  camObj.transform().setPosition({0, 5, -20});
  // The view tilts down by about 7 degrees, which puts sky at the top edge and near sand at the
  // bottom edge, where the checks sample them.
  camObj.transform().lookAt({0, 1.5f, 10});
  auto* cam = camObj.addComponent<Camera>();
  // Has to reach past the samples at 140 and 160 units. Clipped geometry would leave the fog
  // checks reading whatever lies behind it.
  cam->farClipPlane = 300;

  // Sea floor: gentle dunes with sand noise and a finer detail layer.
  auto sand = lit("Sand", {0.80f, 0.72f, 0.52f, 1});
  sand->setMainTexture(makeNoiseTexture("sand", 128, 16, 7));
  sand->setMainTextureScale({20, 20});
  sand->setTexture("_DetailAlbedoMap",
                   makeNoiseTexture("sand-detail", 64, 4, 3, {0.45f, 0.45f, 0.45f, 1},
                                    {0.55f, 0.55f, 0.55f, 1}));
  sand->setTextureScale("_DetailAlbedoMap", {80, 80});
  sand->enableKeyword("_DETAIL_MULX2");
  auto terrain = std::make_shared<Mesh>(
      "seafloor",
      MeshBuilder::heightField(
          [](float x, float z) { return 0.6f * std::sin(x * 0.15f) * std::cos(z * 0.1f); },
          {300, 300}, 120));
  addMesh(world, "Seafloor", terrain, sand, {0, 0, 0});

  auto box = std::make_shared<Mesh>("box", MeshBuilder::box());
  auto cylinder = std::make_shared<Mesh>("cylinder", MeshBuilder::cylinder());
  auto red = lit("Red", {0.85f, 0.12f, 0.08f, 1});
  auto yellow = lit("Yellow", {0.95f, 0.80f, 0.10f, 1});
  auto green = lit("Green", {0.15f, 0.70f, 0.25f, 1});
  // The crate checked below. It spans y = 0 to 3, and the fire sits just above its top at 3.2.
  GameObject& hero = addMesh(world, "Crate", box, red, {-3, 1.5f, -6}, {0, 25, 0}, {3, 3, 3});
  addMesh(world, "Crate2", box, yellow, {3.5f, 1, -4}, {0, -15, 0}, {2, 2, 2});
  addMesh(world, "Pillar", cylinder, green, {0, 2, 2}, {0, 0, 0}, {1.5f, 2, 1.5f});
  addMesh(world, "Pillar2", cylinder, green, {6, 2, 8}, {0, 0, 0}, {1, 2, 1});
  // x runs from -21 to 21 in steps of 6. The crate for i = 3 lands at x = -3 and is the one the
  // fog check aims at.
  for (int i = 0; i < 8; ++i)  // a far row that the fog should swallow
    addMesh(world, "FarCrate", box, red, {float(i) * 6 - 21, 2, 120}, {0, 0, 0}, {4, 4, 4});

  auto& bubbles = world.createGameObject("Bubbles");
  bubbles.transform().setPosition({1.5f, 0.5f, -8});
  bubbles.addComponent<ParticleSystem>()->applyPreset("bubbles");
  auto& fire = world.createGameObject("Fire");
  fire.transform().setPosition({-3, 3.2f, -6});
  auto* flames = fire.addComponent<ParticleSystem>();
  flames->applyPreset("fire");
  flames->play();

  // Interface: a white panel at the top left, drawn over the scene.
  platform->renderer().addOverlay([](Painter2D& p) {
    const glm::vec4 c{1, 1, 1, 0.9f};
    // Two triangles that share the diagonal from (10, 10) to (210, 70), together a panel of 200 by
    // 60.
    const Vertex2D v[6] = {{{10, 10}, {0, 0}, c}, {{210, 10}, {1, 0}, c}, {{210, 70}, {1, 1}, c},
                           {{10, 10}, {0, 0}, c}, {{210, 70}, {1, 1}, c}, {{10, 70}, {0, 1}, c}};
    p.drawTriangles(v, 6, nullptr);
  });

  // ---- main loop ----
  for (int f = 0; f < frames; ++f) {
    if (!platform->pollEvents()) break;
    // A fixed step keeps the simulated time independent of the machine's speed: the default 30
    // frames are half a second, in which the particle systems can emit.
    world.step(1.0 / 60.0);
    // The last frame is held back because the screenshot has to be taken before the buffers are
    // swapped; afterwards OpenGL leaves the back buffer's content undefined.
    if (f + 1 < frames) platform->present();
  }
  // A copy, so the numbers printed and checked later stay those of the last simulated frame,
  // whatever the screenshot and the final present do.
  const RenderStats stats = platform->renderer().stats();
  if (!platform->screenshot(out, error)) {
    std::printf("FAIL: screenshot: %s\n", error.c_str());
    return 1;
  }
  platform->present();
  std::printf(
      "frame: %d draw calls, %d triangles, %d instances, %d particles, first frame %.3f s\n",
      stats.drawCalls, stats.triangles, stats.instances, stats.particles,
      platform->firstFrameSeconds());

  // ---- checks, on the PNG as written ----
  Image img;
  if (!readImageFile(out, img, error)) {
    std::printf("FAIL: cannot read back %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  const glm::ivec2 screen = platform->drawableSize();
  // The samples below project with `screen` but read from `img`, so they hit the right pixels only
  // if both sizes agree.
  check(img.width == screen.x && img.height == screen.y, "screenshot has the drawable's size");

  int distinct = 0;
  {
    // One flag for each colour at 5 bits per channel, 32 * 32 * 32 = 32768 in all. Dropping the
    // low 3 bits keeps tiny shade differences from counting as new colours. For example (255, 128,
    // 8) becomes 31, 16, 1 and the key 31744 + 512 + 1 = 32257.
    std::vector<bool> seen(1 << 15, false);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
      const int key =
          (img.rgba[i] >> 3) << 10 | (img.rgba[i + 1] >> 3) << 5 | (img.rgba[i + 2] >> 3);
      if (!seen[size_t(key)]) seen[size_t(key)] = true, ++distinct;
    }
  }
  check(distinct > 200, "not blank: " + std::to_string(distinct) + " distinct colours");

  // Row 6 with the default radius of 3 covers rows 3 to 9, so no row is clamped at the edge.
  const glm::vec3 skyTop = around(img, {float(img.width) * 0.5f, 6});
  // The fog colour alone would pass both blue tests (0.50 against 0.10 red), so the distance test
  // is what proves the sky changes above the horizon.
  check(
      skyTop.b > skyTop.r + 0.15f && skyTop.b > 0.25f && dist(skyTop, glm::vec3(fogColor)) > 0.05f,
      "sky at the top is blue and above the horizon colour " + str(skyTop));

  // The line of sight crosses the far crates' row at x = -35, clear of the outermost crate, whose
  // edge is at -23. The sample therefore shows floor and not a crate.
  const glm::vec3 farPoint = cam->worldToScreenPoint({-40, 0.3f, 140}, screen);
  const glm::vec3 far = around(img, {farPoint.x, farPoint.y});
  check(farPoint.z > 0 && dist(far, glm::vec3(fogColor)) < 0.06f,
        "far sea floor fades into the fog colour " + str(far));
  const glm::vec3 farCrate = cam->worldToScreenPoint({-3, 2, 120}, screen);
  const glm::vec3 fogged = around(img, {farCrate.x, farCrate.y});
  check(dist(fogged, glm::vec3(fogColor)) < 0.06f,
        "a red crate beyond the fog end is hidden " + str(fogged));

  // Aims 0.6 below the crate's centre to stay away from the flames above it. The point lies inside
  // the box, but it projects onto the face the camera sees.
  const glm::vec3 heroPx =
      cam->worldToScreenPoint(hero.transform().position() + glm::vec3(0, -0.6f, 0), screen);
  const glm::vec3 crate = around(img, {heroPx.x, heroPx.y});
  // Red must lead both other channels, so a bright white or grey pixel fails however strong its
  // red is.
  check(crate.r > 0.35f && crate.r > crate.g + 0.2f && crate.r > crate.b + 0.2f,
        "near crate is lit red " + str(crate));
  const glm::vec3 ground = around(img, {float(img.width) * 0.5f, float(img.height) - 8});
  // In the fog colour blue is the strongest channel, so asking for blue to be the weakest tells
  // sand from fog.
  check(ground.r > ground.b && ground.g > ground.b && ground.r > 0.3f,
        "near sea floor is lit sand " + str(ground));

  // Radius 2 reads columns 98 to 102 and rows 38 to 42, well inside the panel.
  const glm::vec3 panel = around(img, {100, 40}, 2);
  check(panel.r > 0.85f && panel.g > 0.85f && panel.b > 0.85f,
        "interface panel drawn over the scene " + str(panel));

  check(stats.particles > 0, "particles drawn: " + std::to_string(stats.particles));
  check(stats.drawCalls <= 20, "draw calls grouped: " + std::to_string(stats.drawCalls));

  std::printf("%s: %d failed check(s); picture in %s\n", gFailures ? "FAIL" : "PASS", gFailures,
              out.c_str());
  // The platform goes before the world its renderer is attached to. The early returns keep the
  // same order, because `world` is declared first and so destroyed last.
  platform.reset();
  return gFailures ? 1 : 0;
}
