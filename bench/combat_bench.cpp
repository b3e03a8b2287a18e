// Frames of the combat range under load, headless through the real game host: the scene's bikes,
// enemies and traffic plus more from the prefabs (10 enemy cars, 20 traffic cars), and about 200
// projectiles kept in flight. Prints frames per second, ms per frame and the live counts.
//
//   combat_bench [--frames N] [--warmup N] [--enemies N] [--traffic N] [--projectiles N]
//                [--data-dir DIR]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/host/game_host.h"
#include "bench/game_bench_support.h"
#include "engine/content/asset_library.h"
#include "engine/content/prefab.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/combat/damage_manager.h"

namespace {

using dq::bench::countTagged;
using dq::bench::damageTaken;
using dq::bench::makeDurable;

struct Options {
  int frames = 3000;
  int warmup = 60;
  int enemies = 10;
  int traffic = 20;
  int projectiles = 200;
  std::string dataDir = dq::bench::defaultDataDir("deepquad-combat-bench");
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--frames") o.frames = std::atoi(v);
    else if (a == "--warmup") o.warmup = std::atoi(v);
    else if (a == "--enemies") o.enemies = std::atoi(v);
    else if (a == "--traffic") o.traffic = std::atoi(v);
    else if (a == "--projectiles") o.projectiles = std::atoi(v);
    else if (a == "--data-dir") o.dataDir = v;
    else return false;
  }
  return o.frames > 0 && o.warmup >= 0;
}



}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    std::fprintf(stderr,
                 "usage: combat_bench [--frames N] [--warmup N] [--enemies N] [--traffic N] "
                 "[--projectiles N] [--data-dir DIR]\n");
    return 2;
  }
  dq::host::HostOptions ho = dq::bench::hostOptions(opt.dataDir);
  dq::host::GameHost host(ho);
  std::string error;
  if (!host.init(error) || !host.loadFirstScene("CombatRange", error)) {
    std::fprintf(stderr, "combat_bench: %s\n", error.c_str());
    return 2;
  }
  dq::World& world = host.world();
  auto prefab = [&](const char* name) {
    auto p = host.assets().get<dq::Prefab>("prefab", name, error);
    if (!p) {
      std::fprintf(stderr, "combat_bench: %s\n", error.c_str());
      std::exit(2);
    }
    return p;
  };
  const auto enemyCar = prefab("EnemyCar");
  const auto trafficCar = prefab("TrafficCar");
  const auto playerBullet = prefab("PlayerBullet");
  const auto enemyBullet = prefab("EnemyBullet");

  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  host.step();  // the scene's own objects run their first steps

  // More cars on a ring around the battle centre, away from the player's start (0, 0, -20).
  const int enemiesThere = countTagged(world, "Enemy");
  for (int i = enemiesThere; i < opt.enemies; ++i) {
    const float a = float(i) * 2.399963f;
    const glm::vec3 at(std::sin(a) * 50.0f, 0.7f, 20.0f + std::cos(a) * 30.0f);
    if (!enemyCar->instantiate(world, at, glm::quat(glm::vec3(0.0f, a + 3.14159f, 0.0f)))) return 2;
  }
  const int trafficThere = countTagged(world, "TrafficCar");
  for (int i = trafficThere; i < opt.traffic; ++i) {
    const float a = float(i) * 0.314159f * 2.0f;
    const glm::vec3 at(std::sin(a) * 70.0f, 0.8f, std::cos(a) * 70.0f);
    if (!trafficCar->instantiate(world, at, glm::quat(glm::vec3(0.0f, a + 1.5708f, 0.0f)))) return 2;
  }
  host.step();
  makeDurable(world);

  // Rounds fired across the range from random points, a few metres up, in random directions:
  // some hit cars and rocks (damage, hit sparks), the rest run out their lifetime.
  long fired = 0;
  auto topUp = [&](int live) {
    const int want = std::min(opt.projectiles - live, 12);  // a burst at most per frame
    for (int i = 0; i < want; ++i) {
      const glm::vec3 at(uniform(-60.0f, 60.0f), uniform(1.0f, 6.0f), uniform(-50.0f, 70.0f));
      const float yaw = uniform(0.0f, 6.2831853f);
      const glm::quat rot(glm::vec3(uniform(-0.05f, 0.05f), yaw, 0.0f));
      const auto& p = (fired % 4 == 3) ? enemyBullet : playerBullet;
      if (p->instantiate(world, at, rot)) ++fired;
    }
  };
  auto liveProjectiles = [&] { return countTagged(world, "Bullet") + countTagged(world, "EnemyBullet"); };

  using Clock = std::chrono::steady_clock;
  int live = liveProjectiles();
  for (int f = 0; f < opt.warmup; ++f) {
    topUp(live);
    host.step();
    live = liveProjectiles();
  }

  double seconds = 0.0;
  double worst = 0.0;
  long projectileSum = 0;
  int minProjectiles = 1 << 30;
  int minEnemies = 1 << 30;
  int minTraffic = 1 << 30;
  for (int f = 0; f < opt.frames; ++f) {
    const auto t0 = Clock::now();
    topUp(live);
    host.step();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    seconds += s;
    worst = std::max(worst, s);
    // Counting walks the whole scene, so it stays outside the timed part.
    live = liveProjectiles();
    projectileSum += live;
    minProjectiles = std::min(minProjectiles, live);
    minEnemies = std::min(minEnemies, countTagged(world, "Enemy"));
    minTraffic = std::min(minTraffic, countTagged(world, "TrafficCar"));
  }
  // Hit points taken from the vehicles show the rounds really hit.
  const long damage = damageTaken(world);
  const int enemies = countTagged(world, "Enemy");
  const int traffic = countTagged(world, "TrafficCar");
  std::printf(
      "combat range: %d frames after %d warm-up, dt 1/60, physics 50 Hz: %.0f fps, %.3f ms per "
      "frame (worst %.2f ms)\n",
      opt.frames, opt.warmup, double(opt.frames) / seconds, seconds * 1000.0 / opt.frames,
      worst * 1000.0);
  std::printf(
      "live at the end: %d enemy cars (fewest %d), %d traffic cars (fewest %d), %d projectiles "
      "(mean %.0f, fewest %d); %ld rounds fired by the bench, %ld hit points taken, %zu objects in the world\n",
      enemies, minEnemies, traffic, minTraffic, live, double(projectileSum) / opt.frames,
      minProjectiles, fired, damage, world.objectCount());
  host.shutdown();
  const bool loaded = minEnemies >= opt.enemies && minTraffic >= opt.traffic;
  return loaded ? 0 : 1;
}
