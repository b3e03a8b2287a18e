#pragma once
// What the benchmarks that run the real game share: the host set up for measuring, keeping every
// vehicle alive, and counting live objects by tag.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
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
