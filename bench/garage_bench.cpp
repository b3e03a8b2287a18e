// The garage through the real game host: how long the "Garage" scene takes to load (from the load
// request to its first frame), the frames per second while the player turns the view round the
// bike on show, and what a look change costs: an option button pressed through the interface, to
// the end of the frame that shows the recoloured bike.
//
//   garage_bench [--frames N] [--loads N] [--changes N] [--window] [--resolution WxH]
//                [--quality low|high|auto] [--data-dir DIR]
//
// Headless by default. With --window it draws every frame into a window of the given size with
// vsync off; run it with SDL_VIDEODRIVER=offscreen (or under xvfb-run) for Mesa's software renderer.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bench/game_bench_support.h"
#include "bench/process_usage.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace {

using dq::bench::Clock;
using dq::bench::loadAndTime;
using dq::bench::median;
using dq::bench::seconds;

struct Options : dq::bench::BenchScreen {
  int frames = 1200;
  int loads = 5;
  int changes = 200;
  std::string quality = "auto";
  Options() { dataDir = dq::bench::defaultDataDir("deepquad-garage-bench"); }
};

bool parse(int argc, char** argv, Options& o) {
  using dq::bench::wholeArg;
  return dq::bench::parseBenchArgs(argc, argv, o, {}, [&](const std::string& a, const char* v) {
    if (a == "--frames") return wholeArg(v, o.frames, 1);
    if (a == "--loads") return wholeArg(v, o.loads, 1);
    if (a == "--changes") return wholeArg(v, o.changes, 1);
    if (a == "--quality") return bool(dq::parseQualityMode(o.quality = v));
    return false;
  });
}

int fail(const std::string& why) {
  std::fprintf(stderr, "garage_bench: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: garage_bench [--frames N] [--loads N] [--changes N] [--window] [--resolution WxH] "
                 "[--quality low|high|auto] [--data-dir DIR]\n");
    return 2;
  }
  std::filesystem::remove_all(opt.dataDir);
  dq::host::HostOptions ho = dq::bench::hostOptions(opt.dataDir);
  ho.screen = {opt.width, opt.height};
  ho.quality = *dq::parseQualityMode(opt.quality);
  dq::host::GameHost host(ho);
  // Drawn frames as fast as they come: no vsync, no pacing.
  if (!dq::bench::startHost(host, "garage_bench", opt.window, opt.width, opt.height, 0.0)) return 2;
  std::string error;
  if (!host.loadFirstScene("Smoke", error)) return fail(error);
  host.step();

  // The first load also reads the bikes' models and textures from disk; later ones find them
  // cached, as a second visit does.
  std::vector<double> loads;
  for (int i = 0; i < opt.loads; ++i) {
    loads.push_back(loadAndTime(host, "Garage"));
    if (i + 1 < opt.loads) loadAndTime(host, "Smoke");
  }
  dq::World& world = host.world();
  if (!world.activeScene() || world.activeScene()->name() != "Garage") return fail("Garage did not load");
  for (int f = 0; f < 60; ++f) host.step();

  // Turning the view: the player sweeps the view round and up and down, as a drag does.
  const double residentWarm = dq::bench::residentMb();
  double total = 0.0, worst = 0.0;
  for (int f = 0; f < opt.frames; ++f) {
    host.setAxis("Mouse X", 2.0f * std::sin(float(f) * 0.01f));
    host.setAxis("Mouse Y", 0.5f * std::sin(float(f) * 0.023f));
    const auto t0 = Clock::now();
    host.step();
    const double s = seconds(t0);
    total += s;
    worst = std::max(worst, s);
  }
  host.setAxis("Mouse X", 0.0f);
  host.setAxis("Mouse Y", 0.0f);

  // Look changes: the paint panel's swatches pressed in turn, each to the end of the frame that
  // draws the new colour, against frames without a change in between.
  dq::GameObject* paint = world.findByPath("/Canvas/PaintButton");
  if (!paint || !host.click(*paint, error)) return fail("the paint panel: " + error);
  for (int f = 0; f < 120; ++f) host.step();  // the panel slides in, the camera flies
  std::vector<dq::GameObject*> swatches;
  for (int i = 1; dq::GameObject* s = world.findByPath("/Canvas/Panels/PaintPanel/Paint" + std::to_string(i)); ++i)
    swatches.push_back(s);
  if (swatches.empty()) return fail("no paint swatches");
  std::vector<double> changed, plain;
  for (int i = 0; i < opt.changes; ++i) {
    auto t0 = Clock::now();
    if (!host.click(*swatches[size_t(i) % swatches.size()], error)) return fail(error);
    host.step();
    changed.push_back(seconds(t0));
    t0 = Clock::now();
    host.step();
    plain.push_back(seconds(t0));
  }

  std::printf("garage, %s %dx%d: load of Garage %.1f ms first, %.1f ms median of %d\n",
              opt.window ? "drawn in a window" : "headless", opt.width, opt.height, loads.front() * 1000.0,
              median(loads) * 1000.0, opt.loads);
  std::printf("turning the view: %.1f fps (%.2f ms per frame on average, worst %.2f ms) over %d frames\n",
              opt.frames / total, total * 1000.0 / opt.frames, worst * 1000.0, opt.frames);
  std::printf("a look change: %.3f ms from the press to the end of its frame (median of %d), a frame "
              "without one %.3f ms: the change costs %.3f ms\n",
              median(changed) * 1000.0, opt.changes, median(plain) * 1000.0,
              (median(changed) - median(plain)) * 1000.0);
  std::printf("resident memory %.0f MB\n", residentWarm);
  if (opt.window)
    std::printf("render quality %s: drawn at %s in the end\n", opt.quality.c_str(),
                host.quality() == dq::RenderQuality::High ? "high" : "low");
  return 0;
}
