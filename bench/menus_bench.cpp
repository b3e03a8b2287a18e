// The screens between the main menu and the level, through the real game host: how long each
// scene takes to load (from the load request to its first frame), and how long a button press
// takes to reach the first frame of the next screen (the press, the scene change, the new
// screen's first frame; drawn with --window).
//
//   menus_bench [--loads N] [--window] [--resolution WxH] [--data-dir DIR]
//
// Headless by default. With --window every frame is drawn into a window with vsync off; run it
// with SDL_VIDEODRIVER=offscreen (or under xvfb-run) to measure Mesa's software renderer.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bench/game_bench_support.h"
#include "engine/platform/sdl_platform.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace {

using dq::bench::Clock;
using dq::bench::seconds;

struct Options : dq::bench::BenchScreen {
  int loads = 7;
  Options() { dataDir = dq::bench::defaultDataDir("deepquad-menus-bench"); }
};

bool parse(int argc, char** argv, Options& o) {
  return dq::bench::parseBenchArgs(argc, argv, o, {}, [&](const std::string& a, const char* v) {
    return a == "--loads" && dq::bench::wholeArg(v, o.loads, 1);
  });
}


bool isActive(dq::World& world, const std::string& scene) {
  return world.activeScene() && world.activeScene()->name() == scene;
}

// Runs frames until `scene` is the active scene and has run one frame; false after 10 frames.
bool stepInto(dq::host::GameHost& host, const std::string& scene) {
  for (int guard = 0; guard < 10; ++guard) {
    host.step();
    if (isActive(host.world(), scene)) return true;
  }
  return false;
}

struct Figures {
  std::vector<double> ms;
  double median() const {
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  double worst() const { return *std::max_element(ms.begin(), ms.end()); }
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: menus_bench [--loads N] [--window] [--resolution WxH] [--data-dir DIR]\n");
    return 2;
  }
  dq::host::HostOptions ho = dq::bench::hostOptions(opt.dataDir);
  ho.screen = {opt.width, opt.height};
  dq::host::GameHost host(ho);
  if (!dq::bench::startHost(host, "menus_bench", opt.window, opt.width, opt.height, 0.0)) return 2;
  std::string error;
  host.prefs().deleteAll();
  if (!host.loadFirstScene("MainMenu", error)) {
    std::fprintf(stderr, "menus_bench: %s\n", error.c_str());
    return 2;
  }
  host.step();
  dq::World& world = host.world();
  const char* where = opt.window ? "drawn" : "headless";
  int failures = 0;

  // Loads: the first one of each scene also reads its models and sounds from disk.
  std::printf("scene loads (%s), request to first frame, %d each:\n", where, opt.loads);
  for (const char* scene : {"Player_Selection", "LevelSelection", "SpinWheel"}) {
    Figures f;
    for (int i = 0; i < opt.loads; ++i) {
      const auto t0 = Clock::now();
      world.loadScene(scene);
      if (!stepInto(host, scene)) ++failures;
      f.ms.push_back(seconds(t0) * 1000.0);
      stepInto(host, "MainMenu");
      world.loadScene("MainMenu");
      stepInto(host, "MainMenu");
    }
    std::printf("  %-17s first %6.1f ms, median %6.1f ms, worst %6.1f ms\n", scene, f.ms.front(),
                f.median(), f.worst());
  }

  // Presses: from a button of one screen to the next screen's first frame.
  struct Press {
    const char* from;
    const char* button;
    const char* to;
  };
  const Press presses[] = {{"Player_Selection", "/Canvas/Play", "LevelSelection"},
                           {"LevelSelection", "/Canvas/SpinWheel", "SpinWheel"},
                           {"SpinWheel", "/Canvas/Back", "LevelSelection"},
                           {"LevelSelection", "/Canvas/Back", "Player_Selection"}};
  std::printf("button to the next screen's first frame (%s), %d each:\n", where, opt.loads);
  for (const Press& p : presses) {
    Figures f;
    for (int i = 0; i < opt.loads; ++i) {
      world.loadScene(p.from);
      if (!stepInto(host, p.from)) ++failures;
      host.step();
      dq::GameObject* button = world.find(p.button);
      const auto t0 = Clock::now();
      if (!button || !host.click(*button, error)) {
        std::fprintf(stderr, "menus_bench: %s on %s: %s\n", p.button, p.from, error.c_str());
        return 2;
      }
      if (!stepInto(host, p.to)) ++failures;
      f.ms.push_back(seconds(t0) * 1000.0);
    }
    std::printf("  %-17s %-18s -> %-17s median %6.1f ms, worst %6.1f ms\n", p.from, p.button, p.to,
                f.median(), f.worst());
  }
  host.shutdown();
  if (failures) std::fprintf(stderr, "menus_bench: %d scene changes did not arrive\n", failures);
  return failures ? 1 : 0;
}
