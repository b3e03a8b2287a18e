// A run depends on its seed and its input only: the same fight played twice in one process with
// the same seed ends the same (the kill's wreck spins by a random draw), another seed spins the
// wreck another way.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/host/game_host.h"
#include "app/host/script_parser.h"
#include "app/host/script_runner.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/combat/damage_manager.h"
#include "game/core/game_manager1.h"
#include "game/core/manager.h"

namespace dq::host {
namespace {

// The player lines up on one standing enemy and holds the guns until it dies, then watches the
// wreck fly for a second.
constexpr const char* kFight = R"(dt 0.02
set /EnemyCar2.active false
set /EnemyCar3.active false
set /Traffic1.active false
set /Traffic2.active false
set /Traffic3.active false
set /EnemyCar1:EnemyFlightAI.enabled false
set /EnemyCar1:EnemyDistance.enabled false
set /EnemyCar1/Gun:WeaponLauncher.enabled false
set /EnemyCar1:Rigidbody.velocity (0, 0, 0)
set /EnemyCar1.position (0, 0.7, 2)
set /EnemyCar1.eulerAngles (0, 0, 0)
set /RideBike.position (0, 0.8, -20)
set /RideBike.eulerAngles (0, 0, 0)
seconds 1
press Fire2
until Manager.enemyKilled == 1 5
release Fire2
axis Horizontal 0.6
seconds 1
axis Horizontal 0
)";

// What the player sees at the end of the fight: where the bike and the wreck are and how the
// wreck lies, the kills, the bike's health.
std::string playFight(uint32_t seed) {
  const auto dir = std::filesystem::temp_directory_path() / "deepquad-seeded-run";
  std::filesystem::remove_all(dir);
  game::GameManager1::resetForTests();
  HostOptions options;
  options.dataDir = dir.string();
  options.contentDir = DQ_CONTENT_DIR;
  options.quiet = true;
  options.seed = seed;
  std::string seen;
  {
    GameHost host(options);
    std::string error;
    if (!host.init(error) || !host.loadFirstScene("CombatRange", error))
      return "no start: " + error;
    auto parsed = parseScript(kFight);
    if (!parsed.ok()) return "script refused";
    FILE* out = std::tmpfile();
    ScriptRunner runner(host, out, out);
    const ScriptResult result = runner.run(parsed.script);
    std::fclose(out);
    if (int(result) != 0) return "script failed";
    const GameObject* bike = host.world().findByPath("/RideBike");
    const GameObject* wreck = host.world().findByPath("/EnemyWreck");
    if (!bike || !wreck) return "bike or wreck missing";
    const auto* health = bike->getComponent<game::DamageManager>();
    char line[400];
    const glm::vec3 b = bike->transform().position(), w = wreck->transform().position();
    const glm::quat r = wreck->transform().rotation();
    std::snprintf(line, sizeof line,
                  "bike (%.5f %.5f %.5f) hp %d, wreck (%.5f %.5f %.5f) turned (%.5f %.5f %.5f "
                  "%.5f), kills %d",
                  b.x, b.y, b.z, health ? health->HP : -1, w.x, w.y, w.z, r.w, r.x, r.y, r.z,
                  game::Manager::Instance()->enemyKilled);
    seen = line;
    host.shutdown();
  }
  game::GameManager1::resetForTests();
  std::filesystem::remove_all(dir);
  return seen;
}

TEST(SeededRun, TheSameSeedAndInputPlayTheSameRunTwiceInOneProcess) {
  const std::string first = playFight(RandomStream::kDefaultSeed);
  ASSERT_NE(first.find("kills 1"), std::string::npos) << first;
  EXPECT_EQ(playFight(RandomStream::kDefaultSeed), first) << "a second run in the same process";
  EXPECT_NE(playFight(12345u), first) << "another seed spins the wreck another way";
}

}  // namespace
}  // namespace dq::host
