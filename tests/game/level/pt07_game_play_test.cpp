// The level controller: the level start of each level, the briefing's end, riding and flying,
// pause and respawn, the three ends of a level with their guards, unlock and points, the scene
// exits, and bad stored choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "tests/game/combat/combat_test_support.h"
#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

// Fixture for the ends of a level, wired by hand with just the panels and controls those ends
// touch. withPanels runs no frame itself, so a test can call GameOver or LevelComplete directly on
// the controller it returns.
class PT07GamePlayTest : public CombatTest {
 protected:
  PT07GamePlay& withPanels(int currentLevel) {
    PT07GamePlay& g = level(currentLevel);
    g.gameOverPanel = &panel("GameOverPanel");
    dq::GameObject& done = panel("LevelCompletePanel");
    // The two children are the alternative contents of the panel: Complete starts shown and Well
    // hidden, and a win on level 10 swaps them.
    world.createGameObject("Complete", &done);
    world.createGameObject("Well", &done).setActive(false);
    g.levelCompletePanel = &done;
    g.map = &world.createGameObject("Map");
    g.controllesBt = &world.createGameObject("ControllesBt");
    g.bikeControlles = &world.createGameObject("BikeControlles");
    g.flyUI = &world.createGameObject("FlyUI");
    return g;
  }
  dq::GameObject& panel(const std::string& name) {
    dq::GameObject& p = world.createGameObject(name);
    // Panels start inactive and at zero scale because the tween grows them to 1. A panel that is
    // active but still near zero is waiting out its delay.
    p.transform().setLocalScale(glm::vec3(0.0f));
    p.setActive(false);
    return p;
  }
  // Audio is global, and these tests leave it paused, so it is reset here to keep that state out
  // of the next test.
  ~PT07GamePlayTest() override { dq::Audio::reset(); }
};

TEST_F(PT07GamePlayTest, GameOverShowsThePanelWithItsTweenUnlessPausedOrComplete) {
  PT07GamePlay& g = withPanels(4);
  dq::LogCapture log;
  g.GameOver();
  EXPECT_EQ(log.count("level  GP_Fail"), 1);
  EXPECT_EQ(log.count("Analytics: level_startedGP_Fail_4"), 1);
  EXPECT_TRUE(Manager::Instance()->gameOver);
  EXPECT_EQ(g.map->transform().localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(g.bikeControlles->activeSelf());
  EXPECT_FALSE(g.flyUI->activeSelf());
  EXPECT_TRUE(g.gameOverPanel->activeSelf());
  // At 0.02 s a frame, the panel is active but not yet growing during these 2 s. The 51 frames
  // further down cover the 1 s of growth with one frame to spare, and only then is the audio
  // paused.
  frames(100);  // 2 s of delay
  EXPECT_LT(g.gameOverPanel->transform().localScale().x, 0.01f);
  EXPECT_FALSE(dq::Audio::isPaused());
  frames(51);
  EXPECT_EQ(g.gameOverPanel->transform().localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(dq::Audio::isPaused()) << "FailAndCompleteAd when the tween ends";

  // One flag is set and the other cleared in each pass, so each guard is tried alone. The panel
  // and gameOver are already set from the first call, which is why the log line is the evidence of
  // a refusal.
  for (bool paused : {true, false}) {
    Manager::Instance()->pause = paused;
    Manager::Instance()->levelComplete = !paused;
    log.clear();
    g.GameOver();
    EXPECT_EQ(log.count("level  GP_Fail"), 0);
  }
}

TEST_F(PT07GamePlayTest, CompletionUnlocksTheNextLevelOnlyFromTheHighestAndAlwaysAdds200) {
  struct Case {
    int level, lockBefore, lockAfter;
  };
  // Winning level 4 with the lock at 4 raises it to 5. With the lock at 6 a replay of level 4
  // leaves it alone, and at 10 there is no further level to open.
  for (const Case& c : {Case{4, 4, 5}, Case{4, 6, 6}, Case{10, 10, 10}}) {
    SCOPED_TRACE(c.level);
    PT07GamePlay& g = withPanels(c.level);
    // The Manager is shared by all passes, so its flags and counts are set afresh each time; a
    // leftover gameOver would make the completion be refused.
    Manager::Instance()->gameOver = false;
    prefs->setInt("LevelLock", c.lockBefore);
    prefs->setInt("Points", 0);
    // One kill out of one meets the kill goal, so CheckForLevelComplete goes on to complete the
    // level.
    Manager::Instance()->totalEnemy = 1;
    Manager::Instance()->enemyKilled = 1;
    g.CheckForLevelComplete();
    EXPECT_TRUE(Manager::Instance()->levelComplete);
    EXPECT_EQ(prefs->getInt("LevelLock"), c.lockAfter);
    EXPECT_EQ(prefs->getInt("Points"), 200);
    EXPECT_TRUE(g.levelCompletePanel->activeSelf());
    EXPECT_EQ(g.levelCompletePanel->find("Well")->activeSelf(), c.level == 10);
    EXPECT_EQ(g.levelCompletePanel->find("Complete")->activeSelf(), c.level != 10);
    Manager::Instance()->levelComplete = false;
  }
}

TEST_F(PT07GamePlayTest, AWinWithABalanceNearTheTopStaysAtTheTopInsteadOfWrapping) {
  PT07GamePlay& g = withPanels(3);
  Manager::Instance()->gameOver = false;
  // Adding 200 would give 2147483800, which is 153 above the largest 32-bit int, so the sum has to
  // be capped before it is stored.
  prefs->setInt("Points", 2147483600);
  Manager::Instance()->totalEnemy = 1;
  Manager::Instance()->enemyKilled = 1;
  g.CheckForLevelComplete();
  EXPECT_TRUE(Manager::Instance()->levelComplete);
  EXPECT_EQ(prefs->getInt("Points"), 2147483647);
}

TEST_F(PT07GamePlayTest, CompletionRefusedAfterGameOverStillAddsItsPoints) {
  PT07GamePlay& g = withPanels(2);
  prefs->setInt("Points", 50);
  Manager::Instance()->gameOver = true;
  dq::LogCapture log;
  // Called directly, without the kill check. The points are added outside the guard: 50 becomes
  // 250 although the level is neither marked as won nor shown as such.
  g.LevelComplete();
  EXPECT_EQ(prefs->getInt("Points"), 250);
  EXPECT_EQ(log.count("level  GP_Success"), 0);
  EXPECT_FALSE(g.levelCompletePanel->activeSelf());
  Manager::Instance()->totalEnemy = 3;
  Manager::Instance()->enemyKilled = 2;
  g.CheckForLevelComplete();
  EXPECT_FALSE(Manager::Instance()->levelComplete) << "2 of 3";
}

// Each axis is compared on its own, so a failure shows which component is off and by how much.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A quaternion and its negative describe the same rotation, hence the absolute value. Both must be
// of unit length; the threshold then allows a difference of about 1.6 degrees.
bool sameRotation(glm::quat a, glm::quat b) {
  return std::abs(glm::dot(a, b)) > 0.9999f;
}

// ---- the level start, per level ----

struct LevelCase {
  int level;
  float time;  // s, given to the countdown at StartLevel
  // Hit points given to both the scene's bike and the flying bike, and the full value that the
  // health bar measures against.
  int hp;
  int enemies;
  bool pulse;        // the mode button pulses
  bool underTheSea;  // sky material UnderTheSea4k
  bool lightHidden;
};

// Joins the level scene helpers with one LevelCase per run, so every level goes through the same
// checks and differs only in its row of the table.
class LevelStartTest : public LevelTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelStartTest, SetsTheLevelUpAndStartLevelEndsTheBriefing) {
  const LevelCase& c = GetParam();
  Manager* m = Manager::Instance();
  // Every flag is set the wrong way first, and time and audio are stopped, as a level left from
  // its pause panel might leave them. The level start has to undo all of it, since the Manager
  // outlives a controller.
  m->gameOver = m->pause = m->levelComplete = m->isFly = true;
  m->enemyKilled = 5;
  world.setTimeScale(0.0f);
  dq::Audio::setPaused(true);
  PT07GamePlay& g = begin(c.level);

  EXPECT_FALSE(m->gameOver || m->pause || m->levelComplete || m->isFly);
  EXPECT_EQ(m->enemyKilled, 0);
  EXPECT_EQ(m->totalEnemy, c.enemies);
  EXPECT_EQ(g.currentLevel, c.level);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FALSE(dq::Audio::isPaused());
  EXPECT_EQ(g.totalEnemyText->text, std::to_string(c.enemies));
  EXPECT_EQ(g.killedEnemyText->text, "0");
  EXPECT_EQ(health(g.bike).HP, c.hp);
  EXPECT_EQ(health(g.flyBike).HP, c.hp);
  EXPECT_EQ(g.maxHealth, float(c.hp));
  EXPECT_FLOAT_EQ(g.healthBar->fillAmount, 1.0f);
  EXPECT_EQ(g.mainPlayer.get(), g.vehicles[0].get());
  expectNear(g.mainPlayer->transform().position(), startPosition(c.level));
  EXPECT_TRUE(sameRotation(g.mainPlayer->transform().rotation(),
                           dq::Transform::fromEuler(startEuler(c.level))));
  expectNear(g.startPoint, startPosition(c.level));
  EXPECT_EQ(g.map->getComponent<dq::kit::RadarMap>()->target.get(), g.mainPlayer.get());
  EXPECT_EQ(g.switchModeBt->getComponent<dq::UiImage>()->sprite, g.flyImg);
  EXPECT_EQ(g.switchModeBt->getComponent<ScaleBtnEffect>()->enabled(), c.pulse);
  // Levels without their own sky keep the one the scene came with, so the expected value is the
  // scene's sky and not an empty one.
  EXPECT_EQ(sky->skybox(), c.underTheSea ? g.UnderTheSea4k : seaSky);
  EXPECT_EQ(g.normalLight->activeSelf(), !c.lightHidden);
  // The briefing: controls and minimap hidden, no hurdles, no countdown.
  EXPECT_FALSE(g.levelStarted);
  EXPECT_EQ(g.taskCounter, 0);
  EXPECT_TRUE(g.storyPanel->activeSelf());
  // The minimap and the mode controls are hidden by zero scale, while the riding and flying
  // controls are switched inactive. StartLevel has to reverse each in its own way.
  EXPECT_EQ(g.map->transform().localScale(), glm::vec3(0.0f));
  EXPECT_EQ(g.controllesBt->transform().localScale(), glm::vec3(0.0f));
  EXPECT_FALSE(g.bikeControlles->activeSelf());
  EXPECT_FALSE(g.flyUI->activeSelf());
  for (auto& h : g.levelHurdles) EXPECT_FALSE(h->activeSelf());
  EXPECT_EQ(timer->time, 0.0f);

  // The typing sound and the audio pause are switched on by hand, so that StartLevel has something
  // to stop and something to resume.
  typingSound->Play();
  dq::Audio::setPaused(true);
  g.StartLevel();
  EXPECT_FALSE(typingSound->isPlaying());
  EXPECT_FALSE(g.storyPanel->activeSelf());
  EXPECT_EQ(g.map->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(g.controllesBt->transform().localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(g.bikeControlles->activeSelf());
  EXPECT_FALSE(g.flyUI->activeSelf());
  EXPECT_FALSE(dq::Audio::isPaused());
  // Exact equality works because no frame has run since StartLevel, so the countdown has not lost
  // any time yet.
  EXPECT_EQ(timer->time, c.time);
  EXPECT_TRUE(g.levelStarted);
  // Hurdles for level n sit at index n - 1. All ten are checked, so a neighbour switched on by an
  // index that is off by one would show up.
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(g.levelHurdles[size_t(n - 1)]->activeSelf(), n == c.level);
}

// Read a row as level, seconds, hit points, enemies, pulse, undersea sky, hidden light. Level 9,
// for example, gives 820 s, 2000 hit points and 9 enemies, with the undersea sky and the light
// off. The enemy count equals the level number except on level 1, which has 2.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelStartTest,
                         ::testing::Values(LevelCase{1, 420, 300, 2, false, false, false},
                                           LevelCase{2, 520, 600, 2, true, false, false},
                                           LevelCase{3, 550, 1000, 3, false, true, false},
                                           LevelCase{4, 600, 1200, 4, false, false, false},
                                           LevelCase{5, 640, 1500, 5, false, false, false},
                                           LevelCase{6, 700, 1800, 6, false, false, false},
                                           LevelCase{7, 730, 1800, 7, false, false, false},
                                           LevelCase{8, 790, 2000, 8, false, false, false},
                                           LevelCase{9, 820, 2000, 9, false, true, true},
                                           LevelCase{10, 850, 2000, 10, false, false, false}),
                         [](const ::testing::TestParamInfo<LevelCase>& param) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique within the suite; the level number gives names such as Level7.
                           return "Level" + std::to_string(param.param.level);
                         });

using PT07LevelTest = LevelTest;

TEST_F(PT07LevelTest, AChosenVehicleOtherThanTheScenesBikeKeepsItsOwnHitPoints) {
  // The second argument is the stored vehicle index. Hit points are handed out before the choice
  // replaces `bike`, so vehicle 0 gets the level's 1500 while the chosen vehicle keeps its 100,
  // and the bar's maximum follows the chosen one.
  PT07GamePlay& g = begin(5, 2);
  EXPECT_EQ(g.mainPlayer.get(), g.vehicles[2].get());
  EXPECT_EQ(g.bike.get(), g.vehicles[2].get());
  EXPECT_EQ(health(g.vehicles[0]).HP, 1500) << "the scene's bike was set before the choice";
  EXPECT_EQ(health(g.flyBike).HP, 1500);
  EXPECT_EQ(health(g.vehicles[2]).HP, 100);
  EXPECT_EQ(g.maxHealth, 100.0f);
  expectNear(g.vehicles[2]->transform().position(), startPosition(5));
  EXPECT_EQ(g.playerDamageManager.get(), &health(g.vehicles[2]));
}

TEST_F(PT07LevelTest, TheFirstModeSwitchStopsTheLevel2PulseForGood) {
  PT07GamePlay& g = begin(2);
  // A few frames let the pulse move the scale away from 1, so the return to exactly 1 after the
  // switch means something.
  frames(10);
  EXPECT_TRUE(world.tweens().isTweening(*g.switchModeBt));
  EXPECT_NE(g.switchModeBt->transform().localScale(), glm::vec3(1.0f));
  dq::LogCapture log;
  g.ChangeMode();
  EXPECT_EQ(log.count("level  GP_ChangeMode"), 1);
  EXPECT_FALSE(world.tweens().isTweening(*g.switchModeBt));
  EXPECT_FALSE(g.switchModeBt->getComponent<ScaleBtnEffect>()->enabled());
  // Further frames would show a tween that was started again or a scale left halfway.
  frames(10);
  EXPECT_EQ(g.switchModeBt->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(PT07LevelTest, FlyingStartsAboveALowBikeAndRidingResumesExactlyWhereTheFlyingBikeIs) {
  PT07GamePlay& g = begin(4);
  g.StartLevel();
  struct Raise {
    float bikeHeight, flyHeight;
  };
  // A bike below the height limit is lifted by 6 when flying starts: 3 becomes 9 and 9.5 becomes
  // 15.5. At 10 and 12 the height is kept, so the limit itself already counts as high enough.
  for (const Raise& r : {Raise{3, 9}, Raise{9.5f, 15.5f}, Raise{10, 10}, Raise{12, 12}}) {
    SCOPED_TRACE(r.bikeHeight);
    g.bike->transform().setPosition({4, r.bikeHeight, -7});
    g.bike->transform().setEulerAngles({0, 75, 0});
    g.ChangeMode();
    Manager* m = Manager::Instance();
    EXPECT_TRUE(m->isFly);
    expectNear(g.flyBike->transform().position(), {4, r.flyHeight, -7});
    EXPECT_TRUE(sameRotation(g.flyBike->transform().rotation(), g.bike->transform().rotation()));
    EXPECT_TRUE(g.flyBike->activeSelf());
    EXPECT_FALSE(g.bike->activeSelf());
    EXPECT_EQ(g.mainPlayer.get(), g.flyBike.get());
    EXPECT_TRUE(g.flyUI->activeSelf());
    EXPECT_FALSE(g.bikeControlles->activeSelf());
    EXPECT_TRUE(g.flyCam->activeSelf());
    EXPECT_FALSE(g.mCam->activeSelf());
    // The traffic spawner is handed to whichever camera is active and centred on it. Left under
    // the other camera, it would sit below an inactive object.
    EXPECT_EQ(g.trafficSpawner->parent(), g.flyCam.get());
    EXPECT_EQ(g.trafficSpawner->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(g.switchModeBt->getComponent<dq::UiImage>()->sprite, g.rideImg);
    EXPECT_EQ(g.map->getComponent<dq::kit::RadarMap>()->target.get(), g.flyBike.get());
    EXPECT_EQ(g.playerDamageManager.get(), &health(g.flyBike));

    // The flying bike is moved and pitched away from where it took off, so the riding bike can
    // match it only by copying its pose. No height is added or removed on the way back, hence the
    // exact comparison of positions.
    g.flyBike->transform().setPosition({30, 25, 8});
    g.flyBike->transform().setEulerAngles({10, 200, 0});
    g.ChangeMode();
    EXPECT_FALSE(m->isFly);
    EXPECT_EQ(g.bike->transform().position(), g.flyBike->transform().position());
    EXPECT_TRUE(sameRotation(g.bike->transform().rotation(), g.flyBike->transform().rotation()));
    EXPECT_TRUE(g.bike->activeSelf());
    EXPECT_FALSE(g.flyBike->activeSelf());
    EXPECT_EQ(g.mainPlayer.get(), g.bike.get());
    EXPECT_TRUE(g.bikeControlles->activeSelf());
    EXPECT_FALSE(g.flyUI->activeSelf());
    EXPECT_TRUE(g.mCam->activeSelf());
    EXPECT_FALSE(g.flyCam->activeSelf());
    EXPECT_EQ(g.trafficSpawner->parent(), g.mCam.get());
    EXPECT_EQ(g.switchModeBt->getComponent<dq::UiImage>()->sprite, g.flyImg);
    EXPECT_EQ(g.map->getComponent<dq::kit::RadarMap>()->target.get(), g.bike.get());
  }
}

TEST_F(PT07LevelTest, TheTwoVehiclesKeepSeparateHitPointsAndTheBarMeasuresBothOnTheRidingFull) {
  PT07GamePlay& g = begin(2);
  g.ChangeMode();
  // The flying bike drops from 600 to 150, and 150 / 600 gives the 0.25 on the bar. The riding
  // bike is not touched, so switching back shows a full bar again.
  health(g.flyBike).ApplyDamage(450, nullptr);
  frames(1);
  EXPECT_EQ(health(g.flyBike).HP, 150);
  EXPECT_FLOAT_EQ(g.healthBar->fillAmount, 0.25f);
  g.ChangeMode();
  frames(1);
  EXPECT_EQ(health(g.bike).HP, 600);
  EXPECT_EQ(g.maxHealth, 600.0f);
  EXPECT_FLOAT_EQ(g.healthBar->fillAmount, 1.0f);
}

TEST_F(PT07LevelTest, PauseFreezesTheLevelAndThePanelStaysFor1point1SecondsAfterResume) {
  PT07GamePlay& g = begin(4);
  g.StartLevel();
  frames(1);
  // Read after one running frame, so the countdown is already under way when the pause holds it.
  const float before = timer->time;
  dq::LogCapture log;
  g.Pause();
  EXPECT_EQ(log.count("level  GP_Pause"), 1);
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_TRUE(Manager::Instance()->pause);
  EXPECT_TRUE(body(g.mainPlayer).isKinematic());
  EXPECT_TRUE(dq::Audio::isPaused());
  EXPECT_TRUE(g.pausePanel->activeSelf());
  EXPECT_FALSE(g.bikeControlles->activeSelf());
  frames(20);
  EXPECT_EQ(timer->time, before) << "the countdown holds";

  g.Resume();
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_FALSE(Manager::Instance()->pause);
  EXPECT_FALSE(body(g.mainPlayer).isKinematic());
  EXPECT_FALSE(dq::Audio::isPaused());
  EXPECT_TRUE(g.bikeControlles->activeSelf());
  // The panel is still up at 54 frames, or 1.08 s, and gone at 56, or 1.12 s, which brackets the
  // 1.1 s delay. Play itself resumes at once, so the countdown runs on behind the panel.
  frames(54);  // 1.08 s
  EXPECT_TRUE(g.pausePanel->activeSelf());
  frames(2);
  EXPECT_FALSE(g.pausePanel->activeSelf());
  EXPECT_LT(timer->time, before);
}

TEST_F(PT07LevelTest, EndsRefuseEachOther) {
  PT07GamePlay& g = begin(4);
  Manager* m = Manager::Instance();
  dq::LogCapture log;
  // Pause is refused once the level has ended either way.
  for (bool over : {true, false}) {
    m->gameOver = over;
    m->levelComplete = !over;
    g.Pause();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(m->pause);
    EXPECT_FALSE(g.pausePanel->activeSelf());
  }
  EXPECT_EQ(log.count("level  GP_Pause"), 0);
  // Both end flags must be down again here, or the Pause call that follows would be refused as
  // well.
  m->gameOver = m->levelComplete = false;

  // While paused, neither completion nor game over takes; completion still pays its 200.
  prefs->setInt("Points", 40);
  // The order matters: the pause has to be in force before the two ends are tried. LevelComplete
  // still adds its 200 to the 40, giving 240, while both panels stay hidden.
  g.Pause();
  g.LevelComplete();
  g.GameOver();
  EXPECT_FALSE(m->levelComplete);
  EXPECT_FALSE(m->gameOver);
  EXPECT_FALSE(g.levelCompletePanel->activeSelf());
  EXPECT_FALSE(g.gameOverPanel->activeSelf());
  EXPECT_EQ(prefs->getInt("Points"), 240);
}

TEST_F(PT07LevelTest, TimeOverFreezesTheVehicleSilencesTheAlarmAndGrowsItsPanelAtOnce) {
  PT07GamePlay& g = begin(6);
  g.StartLevel();
  // The alarm is started by hand so that there is a playing sound for TimeOver to stop.
  timeAlert->Play();
  dq::LogCapture log;
  g.TimeOver();
  EXPECT_EQ(log.count("level  GP_TimesUP"), 1);
  EXPECT_EQ(log.count("Analytics: level_startedGP_TimesUP_6"), 1);
  EXPECT_TRUE(Manager::Instance()->gameOver);
  EXPECT_FALSE(timeAlert->isPlaying());
  EXPECT_TRUE(body(g.mainPlayer).isKinematic());
  EXPECT_TRUE(dq::Audio::isPaused());
  EXPECT_FALSE(g.bikeControlles->activeSelf());
  EXPECT_TRUE(g.timeOverPanel->activeSelf());
  // 52 frames are 1.04 s, enough for the 1 s of growth alone. The game over panel would still be
  // in its 2 s delay at this point.
  frames(52);
  EXPECT_EQ(g.timeOverPanel->transform().localScale(), glm::vec3(1.0f)) << "no delay: 1 s";
}

TEST_F(PT07LevelTest, RespawnPutsThePlayerBackAtTheLevelsStartPoseFromRestAndResumes) {
  PT07GamePlay& g = begin(3);
  g.StartLevel();
  // Position, tilt and both velocities are all disturbed, so a respawn that restored only some of
  // them would fail one of the checks below.
  g.mainPlayer->transform().setPosition({50, 2, 50});
  g.mainPlayer->transform().setEulerAngles({0, 120, 20});
  body(g.mainPlayer).setVelocity({5, 0, 3});
  body(g.mainPlayer).setAngularVelocity({0, 2, 0});
  frames(2);
  // Pausing also makes the body kinematic and stops time, so Respawn has to undo the pause as well
  // as move the vehicle.
  g.Pause();
  g.Respawn();
  expectNear(g.mainPlayer->transform().position(), startPosition(3));
  EXPECT_TRUE(
      sameRotation(g.mainPlayer->transform().rotation(), dq::Transform::fromEuler(startEuler(3))));
  EXPECT_FALSE(body(g.mainPlayer).isKinematic());
  EXPECT_EQ(world.time().timeScale, 1.0f) << "pressed in the pause panel: play goes on";
  EXPECT_FALSE(Manager::Instance()->pause);
  // Leftover speed would show here: 5 units per second over these 0.1 s would carry the vehicle
  // 0.5 units, far beyond the tolerance of 0.01.
  frames(5);
  expectNear(g.mainPlayer->transform().position(), startPosition(3), 1e-2f);
  expectNear(body(g.mainPlayer).velocity(), glm::vec3(0.0f), 1e-3f);

  // Flying, the flying bike comes back raised as a mode switch would raise it.
  g.ChangeMode();
  g.mainPlayer->transform().setPosition({-40, 30, 12});
  g.Respawn();
  EXPECT_EQ(g.mainPlayer.get(), g.flyBike.get());
  // The start pose is low enough to fall under the take-off rule, so 6 is added to its height.
  expectNear(g.flyBike->transform().position(), startPosition(3) + glm::vec3(0, 6, 0));
  EXPECT_EQ(world.time().timeScale, 1.0f);
}

class PT07SceneExitTest : public LevelTest {
 protected:
  // The three scenes are stand-alone stubs whose loaders build nothing and report success, so a
  // test can see which scene was opened without loading a real one.
  PT07SceneExitTest() {
    for (const char* name : {"MainMenu", "Player_Selection", "GamePlay"})
      world.addScene(name, [](dq::World&, dq::Scene&, std::string&) { return true; });
  }
  // The active scene is read after a frame has run, to give the requested load time to happen.
  // With no active scene the result is an empty string, which matches none of the expected names.
  std::string sceneAfterAFrame() {
    frames(1);
    return world.activeScene() ? world.activeScene()->name() : std::string();
  }
};

TEST_F(PT07SceneExitTest, NextLevelRaisesTheStoredLevelUpTo10AndOpensTheVehicleSelection) {
  struct Case {
    int stored, after;
  };
  // Bad stored values are read as the level that was played (1 or 10).
  for (const Case& c : {Case{4, 5}, Case{9, 10}, Case{10, 10}, Case{0, 2}, Case{14, 10}}) {
    SCOPED_TRACE(c.stored);
    PT07GamePlay& g = level(4);
    // Written after the controller was made for level 4, so the expected results show that
    // NextLevel counts on from the stored level and not from the controller's own.
    prefs->setInt("CurrentLevel", c.stored);
    // Time is stopped as it would be by a pause; if it were not set back, the next scene would
    // start frozen.
    world.setTimeScale(0.0f);
    dq::LogCapture log;
    g.NextLevel();
    EXPECT_EQ(log.count("level  GP_Success_Next"), 1);
    EXPECT_EQ(prefs->getInt("CurrentLevel"), c.after);
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(sceneAfterAFrame(), "Player_Selection");
  }
}

TEST_F(PT07SceneExitTest, ReplayAndGotoMenuSetTheTimeScaleBackAndLoadTheirScene) {
  PT07GamePlay& g = begin(3);
  world.setTimeScale(0.0f);
  dq::LogCapture log;
  g.Replay();
  EXPECT_EQ(log.count("Analytics: level_startedGP_Restart_"), 1) << "empty suffix";
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_EQ(sceneAfterAFrame(), "GamePlay");

  // Replay has already changed the scene, so GotoMenu is tried on a controller of its own.
  PT07GamePlay& again = level(3);
  world.setTimeScale(0.0f);
  again.GotoMenu();
  EXPECT_EQ(log.count("level  GP_Home"), 1);
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_EQ(sceneAfterAFrame(), "MainMenu");
}

// ---- bad stored choices and missing references ----

TEST_F(PT07LevelTest, AStoredLevelOutside1To10IsClampedWithOneWarning) {
  struct Case {
    int stored, played;
  };
  for (const Case& c : {Case{0, 1}, Case{11, 10}, Case{-3, 1}, Case{1000, 10}}) {
    SCOPED_TRACE(c.stored);
    prefs->setInt("CurrentLevel", c.stored);
    dq::LogCapture log;
    PT07GamePlay& g = level();
    frames(1);
    EXPECT_EQ(g.currentLevel, c.played);
    // The table is indexed from 0, so the clamped level must be used here: a raw 0 or 1000 would
    // read outside it.
    EXPECT_EQ(Manager::Instance()->totalEnemy, PT07GamePlay::kTotalEnemy[size_t(c.played - 1)]);
    EXPECT_EQ(log.count("CurrentLevel " + std::to_string(c.stored) +
                        " is outside 1 to 10; playing level " + std::to_string(c.played)),
              1);
    // The check before this one matches the exact message. This one counts any line that mentions
    // CurrentLevel, so a second warning in other words would fail too.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const dq::LogCapture::Line& l) {
                              return l.text.find("CurrentLevel") != std::string::npos;
                            }),
              1);
    // The clamped level must also be playable, so the briefing is ended and one more frame is run.
    g.StartLevel();
    frames(1);
    EXPECT_TRUE(g.levelStarted);
  }
}

TEST_F(PT07LevelTest, AStoredVehicleOutsideTheListIsClampedWithOneWarning) {
  struct Case {
    int stored, used;
  };
  // There are three vehicles, with indexes 0 to 2, so 7 falls back to the last and -1 to the
  // first.
  for (const Case& c : {Case{7, 2}, Case{-1, 0}}) {
    SCOPED_TRACE(c.stored);
    dq::LogCapture log;
    prefs->setInt("CurrentLevel", 1);
    prefs->setInt("VehicleNumber", c.stored);
    PT07GamePlay& g = build();
    frames(1);
    EXPECT_EQ(g.mainPlayer.get(), g.vehicles[size_t(c.used)].get());
    EXPECT_EQ(log.count("VehicleNumber " + std::to_string(c.stored) +
                        " is outside 0 to 2; using vehicle " + std::to_string(c.used)),
              1);
    // Warnings of every kind are counted here. The stored level is a valid 1, so the vehicle index
    // is the only thing left to warn about.
    EXPECT_EQ(std::count_if(
                  log.lines().begin(), log.lines().end(),
                  [](const dq::LogCapture::Line& l) { return l.level == dq::LogLevel::Warning; }),
              1);
  }
}

TEST_F(PT07LevelTest, AControllerWithOnlyAFewSettingsKeepsTheScenesPlayerAndSkipsTheRest) {
  prefs->setInt("CurrentLevel", 2);
  PT07GamePlay& g = level();
  // This vehicle is set only as mainPlayer, not as bike or flyBike, so it gets neither the level's
  // hit points nor its start pose. The start point is taken from where it stands instead.
  DamageManager& ride = vehicle("RideBike", "Player", {1, 2, 3}, 250);
  g.mainPlayer = &ride.gameObject();
  frames(1);
  EXPECT_EQ(g.mainPlayer.get(), &ride.gameObject());
  EXPECT_EQ(ride.HP, 250) << "only the scene's bike and flying bike get the level's hit points";
  EXPECT_EQ(g.maxHealth, 250.0f);
  expectNear(ride.transform().position(), {1, 2, 3});
  expectNear(g.startPoint, {1, 2, 3});
  g.StartLevel();
  // From here each action runs with most references unset. Each must skip what it lacks, and the
  // player must still be the same vehicle at the end, after frames in which delayed work could
  // run.
  g.ChangeMode();
  EXPECT_EQ(g.mainPlayer.get(), &ride.gameObject()) << "no flying bike to switch to";
  g.ChangeMode();
  g.Pause();
  g.Respawn();
  g.Resume();
  g.TimeOver();
  frames(60);
  EXPECT_EQ(g.mainPlayer.get(), &ride.gameObject());
}

}  // namespace
}  // namespace game::test
