// The home screen through the real game host: how long "MainMenu" takes to load (from the load
// request to the end of its first frame), and how long a button press takes to bring the next
// screen up (from the press to the end of the next screen's first frame): PLAY to the vehicle
// selection and that screen's BACK to the menu.
//
//   menu_bench [--loads N] [--window] [--resolution WxH] [--data-dir DIR]
//
// Headless by default (logic only). With --window every frame is drawn into a window of that size
// with vsync off; run it with SDL_VIDEODRIVER=offscreen to measure Mesa's software renderer.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bench/game_bench_support.h"
#include "engine/platform/sdl_platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace {

using dq::bench::Clock;
using dq::bench::seconds;

struct Options : dq::bench::BenchScreen {
  int loads = 10;
  Options() { dataDir = dq::bench::defaultDataDir("deepquad-menu-bench"); }
};

bool parse(int argc, char** argv, Options& o) {
  return dq::bench::parseBenchArgs(argc, argv, o, {}, [&](const std::string& a, const char* v) {
    return a == "--loads" && dq::bench::wholeArg(v, o.loads, 1);
  });
}


bool isActive(dq::World& w, const char* scene) { return w.activeScene() && w.activeScene()->name() == scene; }

// Runs frames until `scene` is active and has run (and, in a window, drawn) one frame.
bool stepUntil(dq::host::GameHost& host, const char* scene) {
  for (int guard = 0; guard < 10; ++guard) {
    host.step();
    if (isActive(host.world(), scene)) return true;
  }
  return false;
}

// From the load request to the end of the scene's first frame.
double timeLoad(dq::host::GameHost& host, const char* scene) {
  const auto t0 = Clock::now();
  host.world().loadScene(scene);
  return stepUntil(host, scene) ? seconds(t0) : -1.0;
}

// From the press of `button` (as a tap on it) to the end of the first frame of `next`.
double timePress(dq::host::GameHost& host, const char* button, const char* next) {
  dq::GameObject* b = host.world().findByPath(button);
  std::string error;
  const auto t0 = Clock::now();
  if (!b || !host.click(*b, error)) {
    std::fprintf(stderr, "menu_bench: cannot press %s: %s\n", button, error.c_str());
    return -1.0;
  }
  return stepUntil(host, next) ? seconds(t0) : -1.0;
}

struct Figures {
  std::vector<double> v;
  void add(double s) { v.push_back(s); }
  double median() const {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
  }
  double worst() const { return *std::max_element(v.begin(), v.end()); }
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    std::fprintf(stderr, "usage: menu_bench [--loads N] [--window] [--resolution WxH] [--data-dir DIR]\n");
    return 2;
  }
  dq::host::HostOptions ho = dq::bench::hostOptions(opt.dataDir);
  ho.screen = {opt.width, opt.height};
  dq::host::GameHost host(ho);
  if (!dq::bench::startHost(host, "menu_bench", opt.window, opt.width, opt.height, 0.0)) return 2;
  std::string error;
  // The process starts elsewhere, so the first load of the menu reads its assets from disk.
  if (!host.loadFirstScene("Smoke", error)) {
    std::fprintf(stderr, "menu_bench: %s\n", error.c_str());
    return 2;
  }
  host.step();
  const double first = timeLoad(host, "MainMenu");
  Figures loads, play, home;
  for (int i = 0; i < opt.loads; ++i) {
    for (int f = 0; f < 5; ++f) host.step();
    play.add(timePress(host, "/Canvas/Buttons/PlayButton", "Player_Selection"));
    for (int f = 0; f < 5; ++f) host.step();
    home.add(timePress(host, "/Canvas/Back", "MainMenu"));
    for (int f = 0; f < 5; ++f) host.step();
    timeLoad(host, "Smoke");
    loads.add(timeLoad(host, "MainMenu"));
  }
  const auto failed = [](const Figures& f) { return *std::min_element(f.v.begin(), f.v.end()) < 0; };
  if (first < 0 || failed(loads) || failed(play) || failed(home)) {
    std::fprintf(stderr, "menu_bench: a screen did not come up\n");
    return 2;
  }
  const char* how = opt.window ? "drawn in a window" : "headless";
  std::printf("MainMenu, %s at %dx%d: load %.1f ms first, %.1f ms median, %.1f ms worst of %d\n", how,
              opt.width, opt.height, first * 1000.0, loads.median() * 1000.0, loads.worst() * 1000.0, opt.loads);
  std::printf("press PLAY -> first frame of Player_Selection: %.1f ms median, %.1f ms worst\n",
              play.median() * 1000.0, play.worst() * 1000.0);
  std::printf("press BACK -> first frame of MainMenu: %.1f ms median, %.1f ms worst\n", home.median() * 1000.0,
              home.worst() * 1000.0);
  return 0;
}
