#pragma once
// What the benchmarks that run the real game share: the host set up for measuring, keeping every
// vehicle alive, and counting live objects by tag.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/game_host.h"
#include "engine/platform/sdl_platform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "game/combat/damage_manager.h"

#ifndef DQ_CONTENT_DIR
#define DQ_CONTENT_DIR "content"
#endif

namespace dq::bench {

/// A quiet host at 60 frames per second of game time, with its saves in `dataDir`.
inline host::HostOptions hostOptions(const std::string& dataDir) {
  host::HostOptions ho;
  ho.dataDir = dataDir;
  ho.contentDir = DQ_CONTENT_DIR;
  ho.dt = 1.0 / 60.0;
  ho.quiet = true;
  return ho;
}

/// Starts `host` and, with `window`, opens a window of `width` x `height` with vsync off, frames
/// paced at `pacedFrameRate` (0: as fast as they draw). False after writing why, as `program`.
inline bool startHost(host::GameHost& host, const char* program, bool window, int width, int height,
                      double pacedFrameRate) {
  std::string error;
  if (!host.init(error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
  }
  if (!window) return true;
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  options.pacedFrameRate = pacedFrameRate;
  if (!host.openWindow(options, error)) {
    std::fprintf(stderr, "%s: cannot open the window: %s\n", program, error.c_str());
    return false;
  }
  return true;
}

/// What every game benchmark takes: `--window`, `--resolution WxH` and `--data-dir DIR`.
struct BenchScreen {
  bool window = false;
  int width = 1280;
  int height = 720;
  std::string dataDir;
};

/// Reads the command line into `screen` and hands every other argument to `option(name, value)`:
/// the names in `flags` come without a value (an empty one), the rest with the next argument.
/// `option` says whether it knew the name and could use the value. False on anything wrong.
template <class Option>
bool parseBenchArgs(int argc, char** argv, BenchScreen& screen, std::initializer_list<std::string_view> flags,
                    Option option) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--window") {
      screen.window = true;
      continue;
    }
    if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
      if (!option(a, "")) return false;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--data-dir") {
      screen.dataDir = v;
    } else if (a == "--resolution") {
      char rest = 0;
      if (std::sscanf(v, "%dx%d%c", &screen.width, &screen.height, &rest) != 2) return false;
    } else if (!option(a, v)) {
      return false;
    }
  }
  return screen.width > 0 && screen.height > 0;
}

/// `v` as a whole number of at least `least`, into `out`.
inline bool wholeArg(const char* v, int& out, int least = 0) {
  char rest = 0;
  return std::sscanf(v, "%d%c", &out, &rest) == 1 && out >= least;
}

/// A data folder of the benchmark's own in the temporary folder.
inline std::string defaultDataDir(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

/// Hits still land and count, but nobody dies: the load stays the same for the whole run and the
/// player's death does not end the game halfway.
inline void makeDurable(World& world) {
  for (game::DamageManager* d : world.findObjectsOfType<game::DamageManager>(true)) d->HP = 1'000'000;
}

/// Hit points taken since makeDurable.
inline long damageTaken(World& world) {
  long damage = 0;
  for (game::DamageManager* d : world.findObjectsOfType<game::DamageManager>(true))
    damage += 1'000'000 - d->HP;
  return damage;
}

/// Objects with `tag` that are not about to be destroyed.
inline int countTagged(World& world, const char* tag) {
  int n = 0;
  for (GameObject* o : world.findGameObjectsWithTag(tag))
    if (!o->isPendingDestroy()) ++n;
  return n;
}

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

/// Runs frames until `scene` is the active scene and has run one frame; the seconds it took.
inline double loadAndTime(host::GameHost& host, const char* scene) {
  World& world = host.world();
  const auto t0 = Clock::now();
  world.loadScene(scene);
  for (int guard = 0; guard < 10; ++guard) {
    host.step();
    if (world.activeScene() && world.activeScene()->name() == scene) break;
  }
  return seconds(t0);
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace dq::bench
