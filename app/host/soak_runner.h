#pragma once
// The soak: every level played for a long while on seeded random input (the autopilot driver's
// Random mode, through the same named controls a player holds), level after level, in loops. It
// reports each level's frames, plays and resident memory, so a leak or a slow growth shows as a
// rising figure from one loop to the next; run under the sanitizers, any fault stops it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace dq::host {

class GameHost;

struct SoakOptions {
  double secondsPerLevel = 3600.0;  ///< wall-clock seconds on each level, replaying as it ends
  int loops = 1;                    ///< passes over the levels
  std::vector<int> levels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  uint32_t seed = 1;
  /// Fails the soak when a level's memory at its end grew by more than this from the first loop
  /// to the last (MiB); 0 checks nothing.
  double maxGrowthMiB = 0.0;

  /// Adds the --soak-* options to `app`.
  void addTo(CLI::App& app);
};

/// Runs the soak on a host whose scene list has GamePlay; writes one line per level visit to `out`
/// ("soak: loop 1 level 3: ...") and a last summary line. 0 when it ran to the end within the
/// memory limit, 1 when memory grew beyond it, 2 when a level could not be loaded.
int runSoak(GameHost& host, const SoakOptions& options, FILE* out = stdout);

/// Resident memory of this process in MiB (0 where it cannot be read).
double residentMiB();

}  // namespace dq::host
