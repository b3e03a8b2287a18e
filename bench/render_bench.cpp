// Frame benchmark of the renderer: a showcase-like sea-floor scene with 2,000 mesh objects (six
// meshes, eight materials), particles, sky, fog and an interface overlay, drawn in a window with
// vsync off while a camera circles the scene. Prints frame rate, draw calls, time from the start
// of the window to the first drawn frame, and resident memory after warm-up and at the end.
//
//   SDL_VIDEODRIVER=offscreen render_bench [--frames 10000] [--objects 2000] [--width 1280]
//                                          [--height 720] [--warmup 300] [--screenshot FILE]
//                                          [--terrain-cells 64] [--particles 1] [--sky 1]
//                                          [--overlay 1]
// Exit code 77 when no OpenGL context can be had.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_usage.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/generated_textures.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/scene/world.h"

namespace {

using namespace dq;
using Clock = std::chrono::steady_clock;

using dq::bench::cpuSeconds;
using dq::bench::residentMb;

// Turns its object about Y: a share of the scene moves every frame, as in the game.
class Spinner : public Component {
 public:
  // With the 1/60 s steps used below this is 0.75 degrees a frame, a full turn in 480 frames.
  float degreesPerSecond = 45.0f;
  void update() override { transform().rotate({0, degreesPerSecond * time().deltaTime, 0}); }
};

// Each call makes a new material, so objects share one only by holding the same pointer. Without a
// texture the material keeps just its colour.
std::shared_ptr<Material> lit(const std::string& name, glm::vec4 color,
                              std::shared_ptr<Texture> tex = nullptr) {
  auto m = std::make_shared<Material>(name);
  m->setColor(color);
  if (tex) m->setMainTexture(std::move(tex));
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering makes each finished line appear at once, even when the output goes to a pipe or
  // a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const auto processStart = Clock::now();
  int frames = 10000, objects = 2000, width = 1280, height = 720, warmup = 300, terrainCells = 64;
  bool particles = true, sky = true, overlay = true;
  std::string shot;
  // Arguments are read as pairs of flag and value. A last flag without a value is not looked at,
  // and an unknown flag is passed over together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    // A value that is not a number gives 0, which the limits below then raise where needed:
    // "--frames abc" runs one frame.
    const int v = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--screenshot")) shot = argv[i + 1];
    if (!std::strcmp(argv[i], "--frames"))
      frames = std::max(v, 1);
    else if (!std::strcmp(argv[i], "--objects"))
      objects = std::max(v, 0);
    else if (!std::strcmp(argv[i], "--width"))
      width = v;
    else if (!std::strcmp(argv[i], "--height"))
      height = v;
    else if (!std::strcmp(argv[i], "--warmup"))
      warmup = std::max(v, 1);
    else if (!std::strcmp(argv[i], "--terrain-cells"))
      terrainCells = std::max(v, 1);
    else if (!std::strcmp(argv[i], "--particles"))
      particles = v != 0;
    else if (!std::strcmp(argv[i], "--sky"))
      sky = v != 0;
    else if (!std::strcmp(argv[i], "--overlay"))
      overlay = v != 0;
  }

  // ---- initialisation ----
  World world;
  WindowOptions options;
  options.width = width;
  options.height = height;
  // With vsync on, presenting would wait for the display and the frame times would show its
  // refresh interval.
  options.vsync = false;
  options.title = "render bench";
  std::string error;
  PlatformFailure failure = PlatformFailure::None;
  auto platform = SdlPlatform::create(options, error, &failure);
  if (!platform) {
    std::printf("render_bench: %s\n", error.c_str());
    // A renderer failure counts as an error and returns 1; other failures to create the platform
    // return 77, a common exit code for a skipped test.
    return failure == PlatformFailure::Renderer ? 1 : 77;
  }
  platform->renderer().attach(world);

  auto& env = world.createGameObject("Environment");
  auto* settings = env.addComponent<RenderSettings>();
  settings->fog = true;
  settings->fogColor = {0.10f, 0.35f, 0.50f, 1};
  settings->fogStartDistance = 20;
  settings->fogEndDistance = 140;
  auto skyMat = std::make_shared<Material>("Sky", Shading::Sky);
  skyMat->setColor({0.02f, 0.10f, 0.35f, 1});
  // The horizon takes the fog colour, so distant ground fades into the sky without a visible edge.
  skyMat->setColor("_HorizonColor", settings->fogColor);
  if (sky) settings->setSkybox(skyMat);
  world.createGameObject("Sun").addComponent<Light>()->transform().setEulerAngles({50, 30, 0});

  auto& rig = world.createGameObject("Showcase Camera");
  auto* cam = rig.addComponent<Camera>();
  // Must reach past the farthest prop: the camera circles 45 from the centre and props lie up to
  // 118 from it on any side, so one can be about 163 away. That is also beyond the fog's end at
  // 140.
  cam->farClipPlane = 400;

  auto sand = lit("Sand", {0.8f, 0.72f, 0.52f, 1}, makeNoiseTexture("sand", 128, 16, 7));
  sand->setMainTextureScale({20, 20});
  sand->setTexture(
      "_DetailAlbedoMap",
      makeNoiseTexture("detail", 64, 4, 3, {0.45f, 0.45f, 0.45f, 1}, {0.55f, 0.55f, 0.55f, 1}));
  // The detail texture is scaled four times as finely as the main one, 80 against 20 on each axis.
  sand->setTextureScale("_DetailAlbedoMap", {80, 80});
  sand->enableKeyword("_DETAIL_MULX2");
  auto floor = world.createGameObject("Seafloor").addComponent<MeshRenderer>();
  // The floor rises and falls by at most 0.8, with waves about 63 long in x and 90 in z.
  floor->mesh = std::make_shared<Mesh>(
      "seafloor",
      MeshBuilder::heightField(
          [](float x, float z) { return 0.8f * std::sin(x * 0.1f) * std::cos(z * 0.07f); },
          {400, 400}, terrainCells));
  floor->setSharedMaterial(sand);

  // Props point to these few meshes and to the materials below instead of owning copies, so the
  // object count can grow without adding geometry or textures.
  const std::vector<std::shared_ptr<Mesh>> meshes = {
      std::make_shared<Mesh>("box", MeshBuilder::box()),
      std::make_shared<Mesh>("cylinder", MeshBuilder::cylinder()),
      std::make_shared<Mesh>("sphere", MeshBuilder::sphere(0.5f, 16, 12)),
      std::make_shared<Mesh>("slab", MeshBuilder::box({3, 0.3f, 1})),
      std::make_shared<Mesh>("post", MeshBuilder::cylinder(0.2f, 4, 10)),
      std::make_shared<Mesh>("rock", MeshBuilder::sphere(0.8f, 8, 6))};
  auto checker = makeCheckerTexture("checker", 64, 8);
  const std::vector<std::shared_ptr<Material>> mats = {
      lit("Red", {0.85f, 0.12f, 0.08f, 1}),  lit("Yellow", {0.95f, 0.8f, 0.1f, 1}),
      lit("Green", {0.15f, 0.7f, 0.25f, 1}), lit("Coral", {0.95f, 0.45f, 0.4f, 1}, checker),
      lit("Steel", {0.6f, 0.65f, 0.7f, 1}),  lit("Rust", {0.55f, 0.25f, 0.1f, 1}, checker),
      lit("Kelp", {0.2f, 0.45f, 0.15f, 1}),  lit("Shell", {0.9f, 0.88f, 0.8f, 1})};
  // The fixed seed gives the same scene in every run. The order of the calls to rnd matters as
  // well: one more call in the prop loop would move every prop after it.
  uint32_t rng = 12345;
  auto rnd = [&] {
    rng = rng * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    // Dividing all 32 bits could round up to 1.
    return float(rng >> 8) / float(1u << 24);
  };
  for (int i = 0; i < objects; ++i) {
    GameObject& o = world.createGameObject("Prop");
    // The square root spreads the props roughly evenly over the area; a plain random radius would
    // crowd the middle. A draw of 0.25 gives 8 + 110 * 0.5 = 63.
    const float angle = rnd() * 6.2831853f, radius = 8.0f + 110.0f * std::sqrt(rnd());
    const float s = 0.6f + rnd() * 1.6f;
    // Half the scale as height sets the sphere of radius 0.5 down on y = 0; the waves of the floor
    // are not followed.
    o.transform().setPosition({std::cos(angle) * radius, s * 0.5f, std::sin(angle) * radius});
    o.transform().setEulerAngles({0, rnd() * 360.0f, 0});
    o.transform().setLocalScale({s, s, s});
    auto* r = o.addComponent<MeshRenderer>();
    r->mesh = meshes[size_t(i) % meshes.size()];
    // The mesh changes with every prop, the material only after seven. Each run of seven covers
    // all six meshes, so the first 56 props already contain all 48 pairs.
    r->setSharedMaterial(mats[size_t(i / 7) % mats.size()]);
    if (i % 10 == 0) o.addComponent<Spinner>();
  }
  // Six emitters stand one radian apart on a circle of radius 20, two for each preset.
  for (int i = 0; i < (particles ? 6 : 0); ++i) {
    GameObject& fx = world.createGameObject("Fx");
    fx.transform().setPosition({std::cos(float(i)) * 20, 1, std::sin(float(i)) * 20});
    fx.addComponent<ParticleSystem>()->applyPreset(i % 3 == 0   ? "fire"
                                                   : i % 3 == 1 ? "smoke"
                                                                : "bubbles");
  }
  // Interface: a dozen panels, as a menu or heads-up display would draw.
  if (overlay)
    platform->renderer().addOverlay([](Painter2D& p) {
      std::vector<Vertex2D> v;
      for (int i = 0; i < 12; ++i) {
        // Two rows of six: panel 7 starts at x 220, y 640. The last one ends at 1200 by 700,
        // inside the default window.
        const float x = 20.0f + float(i % 6) * 200, y = 20.0f + float(i / 6) * 620;
        const glm::vec4 c{1, 1, 1, 0.6f};
        v.insert(v.end(), {{{x, y}, {0, 0}, c},
                           {{x + 180, y}, {1, 0}, c},
                           {{x + 180, y + 60}, {1, 1}, c},
                           {{x, y}, {0, 0}, c},
                           {{x + 180, y + 60}, {1, 1}, c},
                           {{x, y + 60}, {0, 1}, c}});
      }
      // All 72 vertices go out in one call without a texture. The list is rebuilt each time the
      // overlay is drawn.
      p.drawTriangles(v.data(), v.size(), nullptr);
    });

  // ---- main loop ----
  const double dt = 1.0 / 60.0;
  // Puts the camera on its circle for simulated time t, so frame n has the same view however fast
  // the machine is. A lap takes about 42 simulated seconds, and the default 10,000 frames make
  // about four.
  auto place = [&](double t) {
    const float a = float(t) * 0.15f;
    rig.transform().setPosition({std::cos(a) * 45, 12, std::sin(a) * 45});
    rig.transform().lookAt({0, 2, 0});
  };
  double simTime = 0;
  // The camera is placed before the step, so that the first frame already looks at the scene. This
  // frame is kept apart from the warm-up because it carries the start-up cost.
  place(0);
  world.step(dt);
  platform->pollEvents();
  platform->present();
  const double firstFrame = platform->firstFrameSeconds();
  const double processToFirst = std::chrono::duration<double>(Clock::now() - processStart).count();
  const RenderStats first = platform->renderer().stats();

  for (int f = 0; f < warmup; ++f) {
    simTime += dt;
    place(simTime);
    platform->pollEvents();
    world.step(dt);
    platform->present();
  }
  // The baseline for memory growth: start-up and warm-up allocations are already in it, so a
  // steady rise after this point comes from the running frames.
  const double rssWarm = residentMb();

  std::vector<double> ms;
  ms.reserve(size_t(frames));
  // The search for the busiest frame starts from the very first one, so the printed maximum can be
  // that frame's. Warm-up frames are not considered.
  RenderStats worst = first;
  std::vector<std::pair<int, double>> rssAlong;  // (frames done, MB) at each quarter
  long long drawCallSum = 0;
  const auto start = Clock::now();
  const double cpuStart = cpuSeconds();
  for (int f = 0; f < frames; ++f) {
    // A frame's time covers camera, events, step and present. The bookkeeping after it falls
    // outside this figure but inside the total behind the frame rate.
    const auto t0 = Clock::now();
    simTime += dt;
    place(simTime);
    // Closing the window ends the run early, which is why the results divide by ms.size() and not
    // by the requested number of frames.
    if (!platform->pollEvents()) break;
    world.step(dt);
    // Runs on the last frame only, and its cost counts toward that frame's time, so it can show up
    // in the maximum. A failure is printed but does not change the exit code.
    if (f + 1 == frames && !shot.empty() && !platform->screenshot(shot, error))
      std::printf("render_bench: screenshot: %s\n", error.c_str());
    platform->present();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    // With 10,000 frames this reads memory at 2,500, 5,000, 7,500 and 10,000. The lower limit of 1
    // avoids a remainder by zero when there are fewer than four frames.
    if ((f + 1) % std::max(frames / 4, 1) == 0) rssAlong.push_back({f + 1, residentMb()});
    const RenderStats& s = platform->renderer().stats();
    drawCallSum += s.drawCalls;
    // The whole record is copied, so the groups, instances and triangles printed later belong to
    // the same frame as the maximum.
    if (s.drawCalls > worst.drawCalls) worst = s;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // CPU time adds up over threads and can exceed the frame time: four threads busy for 8 ms make
  // 32 ms.
  const double cpuPerFrame =
      ms.empty() ? 0.0 : (cpuSeconds() - cpuStart) * 1000.0 / double(ms.size());
  const double rssEnd = residentMb();

  // ---- results ----
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  // Picks a measured time without interpolation: of 10,000 sorted frames the median is entry 5,000
  // and p95 entry 9,500. The upper limit keeps q = 1 inside the list, and an empty run gives 0.
  auto pct = [&](double q) {
    return sorted.empty() ? 0.0
                          : sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
  };
  std::printf("render_bench: %s, %s, %dx%d, %d objects, %zu frames\n",
              platform->videoDriver().c_str(), platform->renderer().driverInfo().c_str(),
              platform->drawableSize().x, platform->drawableSize().y, objects, ms.size());
  std::printf(
      "  fps %.1f (frame ms: median %.2f, p95 %.2f, max %.2f); CPU %.1f ms per frame, all "
      "threads\n",
      double(ms.size()) / seconds, pct(0.5), pct(0.95), sorted.empty() ? 0.0 : sorted.back(),
      cpuPerFrame);
  std::printf(
      "  draw calls per frame: mean %.1f, max %d (groups %d, instances %d, culled %d, particles "
      "%d, "
      "interface %d); triangles %d\n",
      ms.empty() ? 0.0 : double(drawCallSum) / double(ms.size()), worst.drawCalls, worst.groups,
      worst.instances, worst.culled, worst.particles, worst.interfaceDrawCalls, worst.triangles);
  std::printf(
      "  first frame: %.3f s from window start, %.3f s from process start (scene of %d objects "
      "built)\n",
      firstFrame, processToFirst, objects);
  std::printf(
      "  resident memory: %.1f MB after %d warm-up frames, %.1f MB after %zu more (%+.1f MB); "
      "along the way:",
      rssWarm, warmup, rssEnd, ms.size(), rssEnd - rssWarm);
  for (auto& [n, mb] : rssAlong) std::printf(" %d: %.1f", n, mb);
  std::printf("\n");
  // Closes the platform while the world, meshes and materials still exist. At the end of the scope
  // the local mesh and material pointers, declared later, would be released before it.
  platform.reset();
  return 0;
}
