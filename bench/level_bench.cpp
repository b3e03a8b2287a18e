// One level of the "GamePlay" scene in full combat, through the real game host: how long the scene
// takes to load (from the load request to the first frame of the briefing), then frames per
// second with the level started, the player driving in circles with both guns firing and every
// enemy of the level attacking. Nobody dies, so the load stays the same for the whole run. With
// --autopilot the seeded autopilot drives and shoots instead (as `deepquad --autopilot` does), and
// its own cost per frame (looking at the level and deciding) is given too.
//
//   level_bench [--level N] [--vehicle N] [--frames N] [--warmup N] [--loads N] [--window]
//               [--resolution WxH] [--quality low|high|auto] [--data-dir DIR] [--autopilot]
//
// Headless by default (logic and physics only). With --window it draws every frame into a window
// of the given size with vsync off; run it with SDL_VIDEODRIVER=offscreen (or under xvfb-run) to
// measure Mesa's software renderer. --quality is the game's own (default auto, as the game
// starts): the last lines say what it drew at in the end and what the shadow map held.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/autopilot_driver.h"
#include "app/host/game_host.h"
#include "bench/game_bench_support.h"
#include "bench/process_usage.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "game/combat/damage_manager.h"
#include "game/core/pref_keys.h"
#include "game/level/pt07_game_play.h"

namespace {

using dq::bench::Clock;
using dq::bench::countTagged;
using dq::bench::damageTaken;
using dq::bench::loadAndTime;
using dq::bench::makeDurable;
using dq::bench::median;
using dq::bench::seconds;

struct Options : dq::bench::BenchScreen {
  int level = 10;
  int vehicle = 0;
  int frames = 3000;
  int warmup = 120;
  int loads = 5;
  bool autopilot = false;
  std::string quality = "auto";
  Options() { dataDir = dq::bench::defaultDataDir("deepquad-level-bench"); }
};

bool parse(int argc, char** argv, Options& o) {
  using dq::bench::wholeArg;
  return dq::bench::parseBenchArgs(argc, argv, o, {"--autopilot"}, [&](const std::string& a, const char* v) {
    if (a == "--autopilot") return o.autopilot = true;
    if (a == "--level") return wholeArg(v, o.level, 1);
    if (a == "--vehicle") return wholeArg(v, o.vehicle, 0);
    if (a == "--frames") return wholeArg(v, o.frames, 1);
    if (a == "--warmup") return wholeArg(v, o.warmup, 0);
    if (a == "--loads") return wholeArg(v, o.loads, 1);
    if (a == "--quality") return bool(dq::parseQualityMode(o.quality = v));
    return false;
  });
}


}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: level_bench [--level N] [--vehicle N] [--frames N] [--warmup N] [--loads N] "
                 "[--window] [--resolution WxH] [--quality low|high|auto] [--data-dir DIR] [--autopilot]\n");
    return 2;
  }
  dq::host::HostOptions ho = dq::bench::hostOptions(opt.dataDir);
  ho.screen = {opt.width, opt.height};
  ho.quality = *dq::parseQualityMode(opt.quality);
  dq::host::GameHost host(ho);
  const double paced = dq::WindowOptions{}.pacedFrameRate;  // as the game's window paces
  if (!dq::bench::startHost(host, "level_bench", opt.window, opt.width, opt.height, paced))
    return 2;
  std::string error;
  host.prefs().setInt(game::kCurrentLevel, opt.level);
  host.prefs().setInt(game::kVehicleNumber, opt.vehicle);
  if (!host.loadFirstScene("MainMenu", error)) {
    std::fprintf(stderr, "level_bench: %s\n", error.c_str());
    return 2;
  }
  host.step();
  dq::World& world = host.world();

  // The first load also reads every asset the level uses from disk; later ones find them cached,
  // as a replay does.
  std::vector<double> loads;
  for (int i = 0; i < opt.loads; ++i) {
    loads.push_back(loadAndTime(host, "GamePlay"));
    if (i + 1 < opt.loads) loadAndTime(host, "MainMenu");
  }
  game::PT07GamePlay* level = game::PT07GamePlay::gamePlayScript.get();
  if (!level || world.activeScene()->name() != "GamePlay") {
    std::fprintf(stderr, "level_bench: GamePlay did not load\n");
    return 2;
  }
  level->StartLevel();
  host.step();
  makeDurable(world);
  const int enemiesAtStart = countTagged(world, "Enemy");

  // The player holds the throttle, weaves left and right and keeps both guns firing.
  const bool canDrive = !opt.autopilot && bool(host.setAxis) && bool(host.pressButton);
  // Hunting: it keeps fighting the (unkillable) cars instead of ending the level at the finish.
  if (opt.autopilot) host.autopilot().set(dq::host::AutopilotDriver::Mode::Hunt, 1);
  if (canDrive) {
    host.setAxis("Vertical", 1.0f);
    host.pressButton("Fire1", true);
    host.pressButton("Fire2", true);
  }
  auto steer = [&](int frame) {
    if (canDrive) host.setAxis("Horizontal", std::sin(float(frame) * 0.01f));
  };
  for (int f = 0; f < opt.warmup; ++f) {
    steer(f);
    host.step();
  }
  const double pilotBefore = host.autopilot().busySeconds();
  const double residentWarm = dq::bench::residentMb();
  const double cpuBefore = dq::bench::cpuSeconds();
  double total = 0.0;
  double worst = 0.0;
  long bulletSum = 0;
  for (int f = 0; f < opt.frames; ++f) {
    steer(opt.warmup + f);
    const auto t0 = Clock::now();
    host.step();
    const double s = seconds(t0);
    total += s;
    worst = std::max(worst, s);
    bulletSum += countTagged(world, "Bullet") + countTagged(world, "EnemyBullet");
  }
  const double cpuPerFrame = (dq::bench::cpuSeconds() - cpuBefore) / opt.frames;
  const long damage = damageTaken(world);
  const double pilot = host.autopilot().busySeconds() - pilotBefore;

  std::printf("level %d, %s: load of GamePlay %.1f ms first, %.1f ms median of %d\n", opt.level,
              opt.window ? "drawn in a window" : "headless", loads.front() * 1000.0,
              median(loads) * 1000.0, opt.loads);
  std::printf(
      "%d frames after %d warm-up, dt 1/60, physics 50 Hz%s: %.0f fps, %.3f ms per frame (worst "
      "%.2f ms); CPU %.1f ms per frame, all threads\n",
      opt.frames, opt.warmup, opt.window ? "" : ", nothing drawn", double(opt.frames) / total,
      total * 1000.0 / opt.frames, worst * 1000.0, cpuPerFrame * 1000.0);
  std::printf(
      "%d enemy cars at the start, %d at the end; %d traffic cars; %.0f projectiles in flight on "
      "average; %ld hit points taken; %zu objects in the world\n",
      enemiesAtStart, countTagged(world, "Enemy"), countTagged(world, "TrafficCar"),
      double(bulletSum) / opt.frames, damage, world.objectCount());
  if (opt.window) {
    const dq::RenderStats& stats = host.platform()->renderer().stats();
    std::printf(
        "render quality %s: drawn at %s at the end; %d draw calls, %d instances drawn into the shadow "
        "map, %d contact shadows; resident memory %.1f MB after warm-up, %.1f MB at the end\n",
        opt.quality.c_str(), host.quality() == dq::RenderQuality::High ? "high" : "low",
        stats.drawCalls, stats.shadowCasters, stats.contactShadows, residentWarm,
        dq::bench::residentMb());
  }
  if (opt.autopilot)
    std::printf("the autopilot drove: %.1f us per frame of it looking and deciding\n",
                pilot * 1e6 / opt.frames);
  host.shutdown();
  return enemiesAtStart > 0 ? 0 : 1;
}
