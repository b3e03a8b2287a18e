// deepquad: the game's executable. It opens a window on the start scene; headless it runs the
// same game loop at a fixed frame delta. Either can be driven by an automation script
// (docs/automation.md).

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/host/autopilot_driver.h"
#include "app/host/content_locator.h"
#include "app/host/build_info.h"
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

namespace {

// After the autopilot's level has ended, how it went, for the player watching and for scripts
// that count wins: "autopilot: level 3 won, 412.3 s of 550 left, 3 of 3 enemies destroyed, hull 870 of
// 1000".
int reportAutopilot() {
  // Reads the live level, so it must run before the host shuts down. The level, its timer and its
  // damage manager may each be null, in which case zeros are printed in their place.
  const game::Manager* m = game::Manager::Instance();
  const game::PT07GamePlay* level = game::PT07GamePlay::gamePlayScript.get();
  const int n = level ? level->currentLevel : 0;
  const float left = level && level->timerScript ? level->timerScript->time : 0.0f;
  // Levels count from 1 and the table from 0: level 3 reads time[2]. The range test keeps level 0,
  // used when there is no level, from indexing before the table.
  const float limit = n >= 1 && n <= game::kLevelCount ? game::PT07GamePlay::time[size_t(n - 1)] : 0.0f;
  const bool won = m->levelComplete && !m->gameOver;
  const game::DamageManager* hull = level ? level->playerDamageManager.get() : nullptr;
  // The order decides the wording. Once the game is over, a spent clock is tested before the hull,
  // so a run that ends with both at zero is reported as time over; the last case is a loss with
  // time and hull remaining.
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

// Whole numbers and decimals as the command line spells them: all of the text or nothing.
template <class T>
bool parseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  // from_chars takes no leading blank or plus sign, and no minus for an unsigned type. It stops at
  // the first character that does not fit, so '12x' leaves 12 in out while the function returns
  // false: callers must go by the result, not by out.
  auto [at, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && at == end && !text.empty();
}

bool parseResolution(const std::string& v, int& w, int& h) {
  const auto x = v.find('x');
  // Splits at the first 'x', so '1280x720x2' fails on its second half '720x2'. The npos test must
  // come first, since npos + 1 wraps to 0 and would parse the whole text as the height.
  return x != std::string::npos && parseWhole(v.substr(0, x), w) && parseWhole(v.substr(x + 1), h) && w > 0 &&
         h > 0 && w <= 16384 && h <= 16384;
}

constexpr double kMinDt = 0.0001, kMaxDt = 1.0;
constexpr const char* kHelpFooter = R"(
Exit codes:
  0  ran to the end (every script expectation held; the autopilot won)
  1  a script expectation failed, or the autopilot lost its level
  2  a usage error (one line names the flag), or the script, a scene, the content or the data
     folder could not be used, or no window could be opened

Environment:
  SDL_VIDEODRIVER  x11, wayland or offscreen (EGL without any display); without it and without a
                   display the game says so and exits 2
  SDL_AUDIODRIVER  pulseaudio, alsa, dummy (silent)...; headless runs open no sound device unless
                   it is set
  XDG_DATA_HOME    where the data folder goes (default ~/.local/share)

Files:
  saves (prefs.db), log.txt (the previous one kept as log.1.txt past 5 MB) and analytics.jsonl
  are in $XDG_DATA_HOME/deepquad/, or in --data-dir DIR.
  Content is found at ../share/deepquad/content from the binary, or content/ beside it or above
  it, or in --content DIR.
)";

}  // namespace

// Works in stages: parse the options, check their combinations, read the script, find the content,
// start the host, open the window, load the first scene. Then one of three ways to run is chosen:
// the soak, a headless autopilot run to the level's end, or an optional script followed by plain
// frames. A failure in any stage before the run returns 2.
int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // script output in order with the log, even when killed
  CLI::App app{"deepquad: quad bikes on the sea floor"};
  app.footer(kHelpFooter);
  app.set_version_flag("--version", dq::host::versionLine(), "Print the version and the git revision, then quit");
  bool headless = false;
  std::string dataDir, scene, script, content;
  // Kept as text so that an empty string can mean the option was not given; the numbers are read
  // again after parsing, once the checks have passed.
  std::string dtText, framesText, seedText = "1", worldSeedText;
  bool quiet = false;
  bool fullscreen = false, noVsync = false;
  std::string resolution = "1280x720", shot, quality = "auto";
  app.add_flag("--headless", headless, "Run without a window at a fixed frame delta");
  // A CLI11 check returns an empty string to accept a value and a message to refuse it. The sizes
  // parsed here are thrown away.
  app.add_option("--resolution", resolution, "Window (or headless screen) size, WxH")->type_name("WxH")->check([](const std::string& v) {
    int w = 0, h = 0;
    return parseResolution(v, w, h) ? std::string()
                                    : "expected WxH, each 1 to 16384, e.g. 1280x720; got '" + v + "'";
  });
  app.add_flag("--fullscreen", fullscreen, "Start in desktop fullscreen (F11 toggles)");
  app.add_flag("--no-vsync", noVsync, "Do not wait for the display on present, nor pace frames to 60 fps (for measuring)");
  app.add_option("--screenshot", shot, "Write a PNG of the window after the last frame (with --frames)")->type_name("FILE");
  app.add_option("--data-dir", dataDir, "Folder for saves, log and analytics (default: the user's data folder)")->type_name("DIR");
  app.add_option("--scene", scene, "Scene to start in (default: the first of the scene list)")->type_name("NAME");
  app.add_option("--script", script, "Automation script to run (see docs/automation.md)")->type_name("FILE");
  auto* dtOption =
      app.add_option("--dt", dtText, "Seconds per frame, 0.0001 to 1 (headless default 1/60; a window measures real time unless given)")
          ->type_name("SECONDS")
          ->check([](const std::string& v) {
            double d = 0.0;
            // from_chars also reads 'inf' and 'nan' as numbers; these comparisons turn both away.
            return parseWhole(v, d) && d >= kMinDt && d <= kMaxDt
                       ? std::string()
                       : "expected seconds from 0.0001 to 1, e.g. 0.0166667; got '" + v + "'";
          });
  app.add_option("--frames", framesText, "Frames to run, then quit (with a script: after it)")->type_name("N")->check([](const std::string& v) {
    long n = 0;
    return parseWhole(v, n) && n >= 0 ? std::string() : "expected a whole number of frames, 0 or more; got '" + v + "'";
  });
  app.add_option("--seed", worldSeedText,
                 "Seed of the game's random draws (wreck spins, hit sounds): the same seed and the same "
                 "input play the same run (default 20240611; the autopilot's random input has --soak-seed)")
      ->type_name("N")
      ->check([](const std::string& v) {
        uint32_t seed = 0;
        // Parsing into 32 bits does the range check: 4294967296 overflows and is refused, as is
        // -1.
        return parseWhole(v, seed) ? std::string() : "expected a seed from 0 to 4294967295; got '" + v + "'";
      });
  app.add_option("--content", content, "Content folder (default: found from the executable's folder)")->type_name("DIR");
  app.add_option("--quality", quality,
                 "Render quality: high (soft shadows, caustics), low (neither), auto (high, dropping to low "
                 "once if frames take longer than 1/45 s)")
      ->type_name("low|high|auto")
      ->check([](const std::string& v) {
        return v == "low" || v == "high" || v == "auto" ? std::string() : "expected low, high or auto; got '" + v + "'";
      })
      ->default_str("auto");
  app.add_flag("--quiet", quiet, "Keep the debug log off stderr (it still goes to log.txt)");
  // The option is kept because seedText reads '1' whether or not the flag was given; count() tells
  // the two apart.
  auto* autopilotOption =
      app.add_option("--autopilot", seedText,
                     "Let the seeded autopilot play the level (default seed 1; without --scene it starts "
                     "in GamePlay; headless it quits when the level has ended). \"random\": seeded random "
                     "input instead, and headless the soak over every level (--soak-*)")
          ->expected(0, 1)
          ->type_name("SEED|random")
          ->check([](const std::string& v) {
            uint32_t seed = 0;
            return v == "random" || parseWhole(v, seed)
                       ? std::string()
                       : "expected a seed from 0 to 4294967295 or random; got '" + v + "'";
          })
          ->default_str("1");
  dq::host::SoakOptions soak;
  soak.addTo(app);
  try {
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must stand before the general one. Otherwise --help would print an error and return 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string line = e.what();
    // Flattens a message of several lines, keeping a usage error on one line.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "deepquad: %s (deepquad --help lists the options)\n", line.c_str());
    return 2;
  }
  const bool randomInput = seedText == "random";
  int width = 1280, height = 720;
  // The result can be ignored: the text is either the valid default or has passed the same
  // function as a check.
  parseResolution(resolution, width, height);
  double dt = 1.0 / 60.0;
  if (!dtText.empty()) parseWhole(dtText, dt);
  // -1 stands for no --frames at all, which differs from 0, a request to run no frames.
  long frames = -1;
  if (!framesText.empty()) parseWhole(framesText, frames);
  uint32_t autopilotSeed = 1;
  if (!seedText.empty() && !randomInput) parseWhole(seedText, autopilotSeed);
  if (!shot.empty() && headless) {
    std::fprintf(stderr, "deepquad: --screenshot needs a window: the headless host draws no pictures\n");
    return 2;
  }
  // Also catches a missing --frames, since frames is then -1.
  if (!shot.empty() && frames < 1) {
    std::fprintf(stderr, "deepquad: --screenshot needs --frames N (1 or more): the picture is of frame N\n");
    return 2;
  }

  // Read and parse the script before anything starts, so a broken script changes nothing.
  dq::host::Script parsed;
  if (!script.empty()) {
    std::error_code ec;
    std::ifstream in;
    // On Linux an ifstream can open a directory and fail just at the read, which would look like
    // an empty script. The error code overload reports a bad path as false instead of throwing.
    if (std::filesystem::is_regular_file(script, ec)) in.open(script, std::ios::binary);
    if (!in.is_open()) {
      std::fprintf(stderr, "cannot read script %s (no such file, or not a file)\n", script.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto result = dq::host::parseScript(text.str());
    if (!result.ok()) {
      // Lists every error the parser collected, so a script can be corrected in one go.
      for (auto& e : result.errors) std::fprintf(stderr, "%s: %s\n", script.c_str(), e.text().c_str());
      return 2;
    }
    parsed = std::move(result.script);
  }

  dq::host::HostOptions options;
  // Assigned just when given, leaving the default of HostOptions in place otherwise; the seed
  // below is treated the same way.
  if (!dataDir.empty()) options.dataDir = dataDir;
  const auto exeDir = dq::host::executableDir();
  const auto search = dq::host::findContent(content, exeDir, dq::host::developerContentDir(exeDir));
  if (search.found.empty()) {
    std::fprintf(stderr, "deepquad: %s\n", search.error().c_str());
    return 2;
  }
  options.contentDir = search.found;
  options.headless = headless;
  // A headless run is silent unless a sound driver is asked for (tests ask for the dummy one).
  options.audio = !headless || std::getenv("SDL_AUDIODRIVER");
  options.dt = dt;
  // Headless frames use dt in every case. A window uses it when --dt was given, even if the value
  // equals the 1/60 default, which is why the option's count is tested and not the number.
  options.fixedDt = headless || dtOption->count() > 0;
  options.quiet = quiet;
  if (!worldSeedText.empty()) parseWhole(worldSeedText, options.seed);
  options.screen = {width, height};
  options.quality = dq::parseQualityMode(quality).value_or(dq::QualityMode::Auto);
  dq::host::GameHost host(options);
  std::string error;
  // init comes before the window and the scene, and both later steps reuse the same error string
  // for their message.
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
    // An explicit SDL_VIDEODRIVER=offscreen passes, because the variable is then set; what is
    // refused is ending up offscreen without having asked for it.
    if (!std::getenv("SDL_VIDEODRIVER") && host.platform()->videoDriver() == "offscreen") {
      // With no display SDL falls back to its offscreen driver: a game nobody could see.
      std::fprintf(stderr,
                   "deepquad: no display to open a window on (SDL found none and would draw offscreen); run it "
                   "in a desktop session, under xvfb-run, with SDL_VIDEODRIVER=offscreen, or with --headless\n");
      return 2;
    }
  }
  const bool autopilot = autopilotOption->count() > 0;
  // A scene named on the command line wins over the autopilot's default.
  if (autopilot && scene.empty()) scene = "GamePlay";
  if (!host.loadFirstScene(scene, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  // A window quits on SIGINT/SIGTERM through SDL's quit event; headless the host catches them.
  if (headless) host.stopOnSignals();

  int code = 0;
  // The soak needs all of these together. Adding a script or --frames, even --frames 0, makes the
  // same random input drive an ordinary run further down.
  if (autopilot && randomInput && headless && script.empty() && frames < 0) {
    code = dq::host::runSoak(host, soak);
    host.shutdown();
    return code;
  }
  // The two modes take their seeds from different options: random input from --soak-seed, the
  // playing autopilot from the value of --autopilot.
  if (autopilot)
    host.autopilot().set(randomInput ? dq::host::AutopilotDriver::Mode::Random : dq::host::AutopilotDriver::Mode::Play,
                         randomInput ? soak.seed : autopilotSeed);
  if (autopilot && headless && script.empty() && frames < 0) {
    // Until a result panel has been up for a moment (the level's own countdown ends every run).
    const game::Manager* m = game::Manager::Instance();
    // Negative until the level ends; the first frame that sees the end stores its time. An end at
    // 20.0 leaves the loop on the first frame later than 21.0.
    double endedAt = -1.0;
    while (!host.world().quitRequested()) {
      host.step();
      const double now = host.world().time().realtimeSinceStartup;
      if (endedAt < 0.0 && m->levelEnded()) endedAt = now;
      if (endedAt >= 0.0 && now - endedAt > 1.0) break;
    }
    // The report reads the level's objects, so it precedes the shutdown. A quit before the end is
    // reported as unfinished and returns 1.
    code = reportAutopilot();
    host.shutdown();
    return code;
  }
  if (!script.empty()) {
    dq::host::ScriptRunner runner(host);
    // The values of ScriptResult are the process's exit codes, so the cast is enough. The frame
    // loop below still runs after a failed script.
    code = int(runner.run(parsed));
  }
  // Without --frames the loop runs until a quit request if there is no script, and not at all if
  // there was one. With --frames 3 it runs for i = 0, 1 and 2, after any script.
  for (long i = 0; (frames < 0 ? script.empty() : i < frames) && !host.world().quitRequested(); ++i) {
    // With --frames 3, two frames are stepped and the third is drawn by the screenshot. The
    // earlier check that frames is at least 1 guarantees that this index is reached unless a quit
    // comes first.
    if (!shot.empty() && i == frames - 1) {
      if (!host.screenshot(shot, error)) {
        std::fprintf(stderr, "screenshot %s failed: %s\n", shot.c_str(), error.c_str());
        // Replaces the script's result, so a failed picture gives 2 even after a script that
        // returned 1.
        code = 2;
      }
      break;  // the screenshot drew the last frame
    }
    host.step();
  }
  host.shutdown();
  return code;
}
