// deepquad: the game's executable. It opens a window on the start scene; headless it runs the
// same game loop at a fixed frame delta. Either can be driven by an automation script
// (docs/automation.md).

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/host/autopilot_driver.h"
#include "app/host/game_host.h"
#include "app/host/script_parser.h"
#include "app/host/script_runner.h"
#include "app/host/soak_runner.h"
#include "engine/platform/sdl_platform.h"
#include "game/combat/damage_manager.h"
#include "game/core/manager.h"
#include "game/core/stored_choice.h"
#include "game/level/pt07_game_play.h"
#include "game/level/timer.h"

#ifndef DQ_CONTENT_DIR
#define DQ_CONTENT_DIR "content"
#endif

namespace {

// Content next to the executable wins (an installed game), then the source tree it was built from.
std::filesystem::path findContent(const std::string& flag, const char* argv0) {
  if (!flag.empty()) return flag;
  std::error_code ec;
  auto exe = std::filesystem::canonical(std::filesystem::path(argv0), ec);
  if (!ec) {
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (std::filesystem::exists(dir / "content" / "scenes" / "scenes.json")) return dir / "content";
  }
  return DQ_CONTENT_DIR;
}

// After the autopilot's level has ended, how it went, for the player watching and for scripts
// that count wins: "autopilot: level 3 won, 412.3 s of 550 left, 3 of 3 enemies destroyed, hull 870 of
// 1000".
int reportAutopilot() {
  const game::Manager* m = game::Manager::Instance();
  const game::PT07GamePlay* level = game::PT07GamePlay::gamePlayScript.get();
  const int n = level ? level->currentLevel : 0;
  const float left = level && level->timerScript ? level->timerScript->time : 0.0f;
  const float limit = n >= 1 && n <= game::kLevelCount ? game::PT07GamePlay::time[size_t(n - 1)] : 0.0f;
  const bool won = m->levelComplete && !m->gameOver;
  const game::DamageManager* hull = level ? level->playerDamageManager.get() : nullptr;
  const char* how = won ? "won"
                    : !m->gameOver ? "unfinished"
                    : left <= 0.0f ? "lost (time over)"
                    : !hull || hull->HP <= 0 ? "lost (destroyed)"
                                            : "lost (in the brine)";
  std::printf("autopilot: level %d %s, %.1f s of %.0f left, %d of %d enemies destroyed, hull %d of %d\n", n, how,
              double(left), double(limit), m->enemyKilled, m->totalEnemy, hull ? std::max(hull->HP, 0) : 0,
              hull ? hull->HPmax : 0);
  return won ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // script output in order with the log, even when killed
  CLI::App app{"deepquad: quad bikes on the sea floor"};
  bool headless = false;
  std::string dataDir, scene, script, content;
  double dt = 1.0 / 60.0;
  long frames = -1;
  bool quiet = false;
  bool fullscreen = false, noVsync = false;
  std::string resolution = "1280x720", shot, quality = "auto";
  app.add_flag("--headless", headless, "Run without a window at a fixed frame delta");
  app.add_option("--resolution", resolution, "Window (or headless screen) size, WxH")->check([](const std::string& v) {
    int w = 0, h = 0;
    char x = 0;
    return std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) == 3 && x == 'x' && w > 0 && h > 0 && w <= 16384 && h <= 16384
               ? std::string() : std::string("expected WxH, e.g. 1280x720");
  });
  app.add_flag("--fullscreen", fullscreen, "Start in desktop fullscreen (F11 toggles)");
  app.add_flag("--no-vsync", noVsync, "Do not wait for the display on present, nor pace frames to 60 fps (for measuring)");
  app.add_option("--screenshot", shot, "Write a PNG of the window after the last frame (with --frames)");
  app.add_option("--data-dir", dataDir, "Folder for saves, log and analytics (default: the user's data folder)");
  app.add_option("--scene", scene, "Scene to start in (default: the first of the scene list)");
  app.add_option("--script", script, "Automation script to run (see docs/automation.md)");
  auto* dtOption = app.add_option("--dt", dt, "Seconds per frame (headless default 1/60; a window measures real time unless given)")
                       ->check(CLI::PositiveNumber);
  app.add_option("--frames", frames, "Frames to run, then quit (with a script: after it)");
  app.add_option("--content", content, "Content folder (default: found beside the executable)");
  app.add_option("--quality", quality,
                 "Render quality: high (soft shadows, caustics), low (neither), auto (high, dropping to low "
                 "once if frames take longer than 1/45 s)")
      ->check(CLI::IsMember({"low", "high", "auto"}))
      ->default_str("auto");
  app.add_flag("--quiet", quiet, "Keep the debug log off stderr (it still goes to log.txt)");
  std::string autopilotArg = "1";
  auto* autopilotOption =
      app.add_option("--autopilot", autopilotArg,
                     "Let the seeded autopilot play the level (default seed 1; without --scene it starts "
                     "in GamePlay; headless it quits when the level has ended). \"random\": seeded random "
                     "input instead, and headless the soak over every level (--soak-*)")
          ->expected(0, 1)
          ->default_str("1")
          ->check([](const std::string& v) {
            unsigned long n = 0;
            return v == "random" || (std::sscanf(v.c_str(), "%lu", &n) == 1 && n <= 0xffffffffUL &&
                                     v.find_first_not_of("0123456789") == std::string::npos)
                       ? std::string()
                       : std::string("expected a seed (a whole number) or random");
          });
  dq::host::SoakOptions soak;
  soak.addTo(app);
  CLI11_PARSE(app, argc, argv);
  const bool randomInput = autopilotArg == "random";
  const uint32_t autopilotSeed = randomInput ? 1u : uint32_t(std::stoul(autopilotArg));
  int width = 1280, height = 720;
  char x = 0;
  std::sscanf(resolution.c_str(), "%d%c%d", &width, &x, &height);
  if (!shot.empty() && headless) {
    std::fprintf(stderr, "--screenshot needs a window: the headless host draws no pictures\n");
    return 2;
  }
  if (!shot.empty() && frames < 1) {
    std::fprintf(stderr, "--screenshot needs --frames N: the picture is of frame N\n");
    return 2;
  }

  // Read and parse the script before anything starts, so a broken script changes nothing.
  dq::host::Script parsed;
  if (!script.empty()) {
    std::ifstream in(script, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read script %s\n", script.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto result = dq::host::parseScript(text.str());
    if (!result.ok()) {
      for (auto& e : result.errors) std::fprintf(stderr, "%s: %s\n", script.c_str(), e.text().c_str());
      return 2;
    }
    parsed = std::move(result.script);
  }

  dq::host::HostOptions options;
  if (!dataDir.empty()) options.dataDir = dataDir;
  options.contentDir = findContent(content, argv[0]);
  options.dt = dt;
  options.fixedDt = headless || dtOption->count() > 0;
  options.quiet = quiet;
  options.screen = {width, height};
  options.quality = dq::parseQualityMode(quality).value_or(dq::QualityMode::Auto);
  dq::host::GameHost host(options);
  std::string error;
  if (!host.init(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!headless) {
    dq::WindowOptions window;
    window.width = width;
    window.height = height;
    window.fullscreen = fullscreen;
    window.vsync = !noVsync;
    window.pacedFrameRate = noVsync ? 0.0 : 60.0;  // --no-vsync asks for speed
    if (!host.openWindow(window, error)) {
      std::fprintf(stderr, "deepquad cannot open its window: %s\n", error.c_str());
      return 2;
    }
  }
  const bool autopilot = autopilotOption->count() > 0;
  if (autopilot && scene.empty()) scene = "GamePlay";
  if (!host.loadFirstScene(scene, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // A window quits on SIGINT/SIGTERM through SDL's quit event; headless the host catches them.
  if (headless) host.stopOnSignals();

  int code = 0;
  if (autopilot && randomInput && headless && script.empty() && frames < 0) {
    code = dq::host::runSoak(host, soak);
    host.shutdown();
    return code;
  }
  if (autopilot)
    host.autopilot().set(randomInput ? dq::host::AutopilotDriver::Mode::Random : dq::host::AutopilotDriver::Mode::Play,
                         randomInput ? soak.seed : autopilotSeed);
  if (autopilot && headless && script.empty() && frames < 0) {
    // Until a result panel has been up for a moment (the level's own countdown ends every run).
    const game::Manager* m = game::Manager::Instance();
    double endedAt = -1.0;
    while (!host.world().quitRequested()) {
      host.step();
      const double now = host.world().time().realtimeSinceStartup;
      if (endedAt < 0.0 && m->levelEnded()) endedAt = now;
      if (endedAt >= 0.0 && now - endedAt > 1.0) break;
    }
    code = reportAutopilot();
    host.shutdown();
    return code;
  }
  if (!script.empty()) {
    dq::host::ScriptRunner runner(host);
    code = int(runner.run(parsed));
  }
  for (long i = 0; (frames < 0 ? script.empty() : i < frames) && !host.world().quitRequested(); ++i) {
    if (!shot.empty() && i == frames - 1) {
      if (!host.screenshot(shot, error)) {
        std::fprintf(stderr, "screenshot %s failed: %s\n", shot.c_str(), error.c_str());
        code = 2;
      }
      break;  // the screenshot drew the last frame
    }
    host.step();
  }
  host.shutdown();
  return code;
}
