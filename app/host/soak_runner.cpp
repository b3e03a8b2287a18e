/*
 * Plays the chosen levels on random input for a set wall-clock time and compares the process's
 * resident memory between passes. runSoak nests four loops: passes, levels, plays of a level, and
 * frames of a play. Memory is read at the end of a level's time; the first pass gives the baseline
 * that later passes are measured against. A quit request ends every one of these loops, and the
 * summary is still written.
 */
#include "app/host/soak_runner.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>

#include "app/host/autopilot_driver.h"
#include "app/host/game_host.h"
#include "engine/prefs/pref_store.h"
#include "game/core/manager.h"
#include "game/core/pref_keys.h"

namespace dq::host {

// Binds the options straight to the members, so an option left out keeps the member's initial
// value.
void SoakOptions::addTo(CLI::App& app) {
  app.add_option("--soak-seconds", secondsPerLevel,
                 "With --autopilot random, headless: wall-clock seconds on each level (default 3600)")
      ->check(CLI::PositiveNumber);
  app.add_option("--soak-loops", loops, "Passes over the levels (default 1)")->check(CLI::PositiveNumber);
  // The comma delimiter lets one argument carry the list: '--soak-levels 3,5' plays 3 and then 5.
  app.add_option("--soak-levels", levels, "Levels to play, in order (default 1 to 10)")
      ->check(CLI::Range(1, 10))
      ->delimiter(',');
  app.add_option("--soak-seed", seed, "Seed of the random input (default 1)");
  app.add_option("--soak-max-growth", maxGrowthMiB,
                 "Fail when a level ends with more than this many MiB resident in the last loop than in the "
                 "first");
}

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  // The first two fields of statm are total and resident size, both in pages. With 4096-byte
  // pages, 25600 resident pages give 100 MiB.
  if (!(statm >> pages >> resident)) return 0.0;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

int runSoak(GameHost& host, const SoakOptions& o, FILE* out) {
  World& world = host.world();
  const game::Manager* m = game::Manager::Instance();
  std::map<int, double> firstLoopEnd;  // level -> MiB at its end in the first loop
  // Starting at 0 means shrinking memory is not recorded; worstLevel then stays 0 and the summary
  // names no level.
  double worstGrowth = 0.0;
  int worstLevel = 0;
  // Runs on across levels and loops, so it numbers the plays of the whole soak.
  uint32_t play = 0;
  for (int loop = 1; loop <= o.loops && !world.quitRequested(); ++loop) {
    for (int level : o.levels) {
      if (world.quitRequested()) break;
      PrefStore& prefs = host.prefs();
      prefs.setInt(game::kCurrentLevel, level);
      // Taking the maximum raises the stored value to this level when needed but does not lower
      // one that is already higher.
      prefs.setInt(game::kLevelLock, std::max(prefs.getInt(game::kLevelLock, 1), level));
      const Clock::time_point started = Clock::now();
      const double startMiB = residentMiB();
      long frames = 0;
      int plays = 0, won = 0, lost = 0;
      while (secondsSince(started) < o.secondsPerLevel && !world.quitRequested()) {
        // Each play from a fresh load: the level's own start, as Replay gives it.
        prefs.setInt(game::kCurrentLevel, level);
        // A false result ends the soak at once. Whether the scene really became active is checked
        // after the step below.
        if (!world.loadScene("GamePlay")) {
          std::fprintf(out, "soak: GamePlay is not in the scene list\n");
          return 2;
        }
        host.step();
        if (!world.activeScene() || world.activeScene()->name() != "GamePlay") {
          std::fprintf(out, "soak: level %d could not be loaded: %s\n", level, world.lastLoadError().c_str());
          return 2;
        }
        // Spreads the seeds of successive plays: with seed 1 they are 1, 7920, 15839 and so on,
        // wrapping as unsigned arithmetic does.
        host.autopilot().set(AutopilotDriver::Mode::Random, o.seed + 7919u * play++);
        ++plays;
        // Negative means the level has not ended yet, which also makes the tally below count a
        // play once.
        double endedAt = -1.0;
        while (secondsSince(started) < o.secondsPerLevel && !world.quitRequested()) {
          host.step();
          ++frames;
          // Random presses may leave the level through its panels' buttons: start it again.
          if (!world.activeScene() || world.activeScene()->name() != "GamePlay") break;
          const double now = world.time().realtimeSinceStartup;
          if (endedAt < 0.0 && m->levelEnded()) {
            endedAt = now;
            (m->levelComplete && !m->gameOver ? won : lost) += 1;
          }
          // Keeps stepping for a second after the end before the next play loads the scene afresh.
          if (endedAt >= 0.0 && now - endedAt > 1.0) break;
        }
      }
      host.autopilot().set(AutopilotDriver::Mode::Off);
      const double endMiB = residentMiB();
      std::fprintf(out, "soak: loop %d level %d: %.0f s, %ld frames, %d plays (%d won, %d lost), resident %.1f -> %.1f MiB\n",
                   loop, level, secondsSince(started), frames, plays, won, lost, startMiB, endMiB);
      std::fflush(out);
      if (loop == 1) {
        // A level listed twice keeps the figure of its last visit in the first loop.
        firstLoopEnd[level] = endMiB;
      } else if (endMiB - firstLoopEnd[level] > worstGrowth) {
        // Every later loop is held against the first, not against the one before: 200 MiB, then
        // 215, then 210 records a growth of 15.
        worstGrowth = endMiB - firstLoopEnd[level];
        worstLevel = level;
      }
    }
  }
  // Returns before the limit is tested, so --soak-max-growth has an effect from two loops on.
  if (o.loops < 2) {
    std::fprintf(out, "soak: done, resident %.1f MiB (one loop: no growth measured)\n", residentMiB());
    return 0;
  }
  std::fprintf(out, "soak: done, resident %.1f MiB; largest growth from the first loop to a later one %.1f MiB%s\n",
               residentMiB(), worstGrowth, worstLevel ? (" (level " + std::to_string(worstLevel) + ")").c_str() : "");
  if (o.maxGrowthMiB > 0.0 && worstGrowth > o.maxGrowthMiB) {
    std::fprintf(out, "soak: FAIL resident memory grew by %.1f MiB, more than %.1f\n", worstGrowth, o.maxGrowthMiB);
    return 1;
  }
  return 0;
}

}  // namespace dq::host
