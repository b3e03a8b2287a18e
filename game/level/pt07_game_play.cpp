/*
 * Runs one level from its briefing to its end. start() reads the stored level, clears the shared
 * Manager flags, picks and places the player's vehicle and leaves the briefing up; StartLevel then
 * shows the controls, sets the countdown and reveals the hurdles. ChangeMode swaps mainPlayer
 * between the riding and flying vehicles, and Pause and Resume stop and restart game time.
 * LevelComplete, GameOver and TimeOver end the level through showResultPanel. LevelComplete and
 * GameOver test Manager flags that the other methods set, so moving the point where a flag is set
 * changes which ending can still happen.
 */
#include "game/level/pt07_game_play.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/combat/damage_manager.h"
#include "game/core/custom_analytics.h"
#include "game/core/manager.h"
#include "game/core/money.h"
#include "game/core/pref_keys.h"
#include "game/core/stored_choice.h"
#include "game/level/fade_in_out.h"
#include "game/level/timer.h"
#include "game/ui_effects/scale_btn_effect.h"
#include "toolkit/radar_map.h"

namespace game {

namespace {

// Below this height the flying bike starts 6 units above the riding bike.
constexpr float kRaiseBelowHeight = 10.0f;
constexpr float kFlyRaise = 6.0f;

// A start height of 4 becomes 10, while a height of exactly 10 or more is returned unchanged.
glm::vec3 raisedForFlight(glm::vec3 p) {
  if (p.y < kRaiseBelowHeight) p.y += kFlyRaise;
  return p;
}

void show(const dq::Ref<dq::GameObject>& o, bool on) {
  if (dq::GameObject* g = o.get()) g->setActive(on);
}

void stopSound(const dq::World& world, const char* objectName) {
  if (dq::GameObject* o = world.find(objectName))
    if (auto* s = o->getComponent<dq::AudioSource>()) s->Stop();
}

}  // namespace

// Set at creation, before any component's first frame step.
PT07GamePlay::PT07GamePlay() {
  gamePlayScript = this;
}

void PT07GamePlay::logEvent(const char* name) {
  CustomAnalytics::logLevelStarted(world(), name, std::to_string(currentLevel));
}

void PT07GamePlay::start() {
  Manager* m = Manager::Instance();
  // Replay, NextLevel and GotoMenu change the scene without clearing these flags, so each level
  // start has to do it.
  m->gameOver = m->pause = m->levelComplete = m->isFly = false;
  m->enemyKilled = 0;

  currentLevel = storedLevel(world().prefs());
  // The per-level tables start at 0, so level 3 uses index 2. The lookups below have no range
  // check of their own and rely on storedLevel returning 1 to 10.
  const size_t at = size_t(currentLevel - 1);

  world().setTimeScale(1.0f);
  dq::Audio::setPaused(false);

  taskCounter = 0;
  levelStarted = false;
  show(storyPanel, true);
  for (auto& h : levelHurdles) show(h, false);
  HideControlles();

  for (dq::GameObject* v : {bike.get(), flyBike.get()})
    if (v)
      if (auto* dm = v->getComponent<DamageManager>()) dm->HP = healthAmount[at];
  if (killedEnemyText) killedEnemyText->text = "0";

  // The chosen vehicle replaces the scene's bike. With no list (a test range) the scene's bike, or
  // failing that the scene's own mainPlayer, is the player's vehicle.
  if (!vehicles.empty()) {
    // An empty entry in the list leaves the scene's bike in place.
    if (dq::GameObject* chosen =
            vehicles[size_t(storedVehicle(world().prefs(), int(vehicles.size())))].get())
      bike = chosen;
  }
  if (bike) mainPlayer = bike;

  // Has to follow the vehicle choice above, since it reads from mainPlayer. ChangeMode later
  // replaces playerDamageManager but not maxHealth, so the flying vehicle's health is measured
  // against the same number.
  playerDamageManager = mainPlayer ? mainPlayer->getComponent<DamageManager>() : nullptr;
  maxHealth = playerDamageManager ? float(playerDamageManager->HP) : 0.0f;
  setModeImage(flyImg);

  // The children of "BikePos" are start poses in level order. Without one the vehicle stays where
  // the scene put it.
  dq::GameObject* pose = nullptr;
  if (dq::GameObject* poses = world().find("BikePos")) pose = poses->child(at);
  if (dq::GameObject* p = mainPlayer.get()) {
    if (pose) {
      p->transform().setPosition(pose->transform().position());
      p->transform().setRotation(pose->transform().rotation());
    }
    // Recorded after the vehicle has been placed, so that Respawn returns to the level's pose and
    // not to the one stored in the scene.
    startPoint = p->transform().position();
    startrotation = p->transform().rotation();
  }

  m->totalEnemy = kTotalEnemy[at];
  // Level 2 draws attention to the mode button with a pulse, which runs until ChangeMode turns it
  // off.
  if (currentLevel == 2 && switchModeBt)
    if (auto* pulse = switchModeBt->getComponent<ScaleBtnEffect>()) pulse->setEnabled(true);
  if (currentLevel == 9) show(normalLight, false);
  if (currentLevel == 3 || currentLevel == 9)
    if (auto* sky = dq::RenderSettings::active(world())) sky->setSkybox(UnderTheSea4k);
  if (totalEnemyText) totalEnemyText->text = std::to_string(m->totalEnemy);

  trackOnMap(mainPlayer.get());
}

// The bar shows the share of health left: 150 HP out of 300 gives 0.5. A maximum of 0, as when the
// vehicle has no damage manager at the start, gives an empty bar instead of a division by zero.
void PT07GamePlay::update() {
  DamageManager* dm = playerDamageManager.get();
  dq::UiImage* bar = healthBar.get();
  if (!dm || !bar) return;
  bar->fillAmount = maxHealth > 0.0f ? float(dm->HP) / maxHealth : 0.0f;
}

void PT07GamePlay::onApplicationPause(bool paused) {
  // During the briefing, after the end and while already paused there is no running clock to stop.
  if (paused && levelStarted && Manager::Instance()->levelRunning()) Pause();
}

// Before start() has run the level number is 0, which the range check turns into none. Testing
// activeInHierarchy also gives none when a parent of the group is hidden.
dq::GameObject* PT07GamePlay::shownHurdles() const {
  if (currentLevel < 1 || currentLevel > int(levelHurdles.size())) return nullptr;
  dq::GameObject* level = levelHurdles[size_t(currentLevel - 1)].get();
  return level && level->activeInHierarchy() ? level : nullptr;
}

void PT07GamePlay::StartLevel() {
  stopSound(world(), "TypingSound");
  show(storyPanel, false);
  ShowControlles();
  // Level 2 gets 520 seconds. The clamp keeps the index inside the table even if this is called
  // while currentLevel is still 0.
  if (Timer* t = timerScript.get()) t->time = time[size_t(std::clamp(currentLevel, 1, kLevelCount) - 1)];
  levelStarted = true;
  // At level 0 this subtraction wraps to a huge index; the test of currentLevel on the next line
  // comes first and keeps it from being used.
  const size_t at = size_t(currentLevel - 1);
  if (currentLevel >= 1 && at < levelHurdles.size()) show(levelHurdles[at], true);
}

// The minimap and the controls button are shrunk to nothing but stay active objects, whereas the
// two control groups are deactivated. ShowControlles undoes each in the same way, so the two
// methods must be changed together.
void PT07GamePlay::HideControlles() {
  if (dq::GameObject* m = map.get()) m->transform().setLocalScale(glm::vec3(0.0f));
  if (dq::GameObject* b = controllesBt.get()) b->transform().setLocalScale(glm::vec3(0.0f));
  show(bikeControlles, false);
  show(flyUI, false);
}

void PT07GamePlay::ShowControlles() {
  if (dq::GameObject* m = map.get()) m->transform().setLocalScale(glm::vec3(1.0f));
  if (dq::GameObject* b = controllesBt.get()) b->transform().setLocalScale(glm::vec3(1.0f));
  const bool flying = Manager::Instance()->isFly;
  show(flyUI, flying);
  show(bikeControlles, !flying);
  dq::Audio::setPaused(false);
}

void PT07GamePlay::ChangeMode() {
  logEvent("GP_ChangeMode");
  if (dq::GameObject* b = switchModeBt.get()) {
    // A running tween would go on writing the button's scale, so it is cancelled and the pulse
    // disabled before the scale is set back to 1.
    world().tweens().cancel(*b);
    if (auto* pulse = b->getComponent<ScaleBtnEffect>()) pulse->setEnabled(false);
    b->transform().setLocalScale(glm::vec3(1.0f));
  }
  Manager* m = Manager::Instance();
  if (m->isFly) {
    m->isFly = false;
    show(flyUI, false);
    show(bikeControlles, true);
    show(flyCam, false);
    show(mCam, true);
    parentTrafficTo(mCam.get());
    // The vehicle about to appear takes over the pose of the one in use, so the player goes on
    // from the same place. Going back to riding copies the height as it is; only the way into
    // flight may raise it.
    if (bike && flyBike) {
      bike->transform().setPosition(flyBike->transform().position());
      bike->transform().setRotation(flyBike->transform().rotation());
    }
    show(flyBike, false);
    show(bike, true);
    if (bike) mainPlayer = bike;
    setModeImage(flyImg);
  } else {
    m->isFly = true;
    show(flyUI, true);
    show(bikeControlles, false);
    show(flyCam, true);
    show(mCam, false);
    parentTrafficTo(flyCam.get());
    if (bike && flyBike) {
      flyBike->transform().setPosition(raisedForFlight(bike->transform().position()));
      flyBike->transform().setRotation(bike->transform().rotation());
    }
    show(flyBike, true);
    show(bike, false);
    if (flyBike) mainPlayer = flyBike;
    setModeImage(rideImg);
  }
  // Both follow mainPlayer, so they are refreshed after the swap; otherwise the health bar and the
  // radar would stay on the vehicle just hidden.
  playerDamageManager = mainPlayer ? mainPlayer->getComponent<DamageManager>() : nullptr;
  trackOnMap(mainPlayer.get());
}

void PT07GamePlay::Pause() {
  Manager* m = Manager::Instance();
  // The end panels own the screen once a level is over, so a late pause request is dropped before
  // it touches time or sound.
  if (m->gameOver || m->levelComplete) return;
  world().setTimeScale(0.0f);
  logEvent("GP_Pause");
  m->pause = true;
  HideControlles();
  setKinematic(true);
  dq::Audio::setPaused(true);
  show(pausePanel, true);
}

void PT07GamePlay::Resume() {
  // Game time must run again before the delayed call below, whose 1.1 seconds are counted in game
  // time.
  world().setTimeScale(1.0f);
  Manager::Instance()->pause = false;
  ShowControlles();
  setKinematic(false);
  dq::Audio::setPaused(false);
  invoke("FalsePausePanel", 1.1f);
}

void PT07GamePlay::FalsePausePanel() {
  show(pausePanel, false);
}

void PT07GamePlay::Respawn() {
  if (dq::GameObject* p = mainPlayer.get()) {
    auto* rb = p->getComponent<dq::Rigidbody>();
    // The body is held kinematic during the move, then released with both velocities set to zero,
    // so that speed from before the respawn does not carry it away from the start pose.
    if (rb) rb->setKinematic(true);
    const bool flying = Manager::Instance()->isFly;
    // startPoint holds the riding height, so the raise is worked out again for each respawn in
    // flight and does not add up.
    p->transform().setPosition(flying ? raisedForFlight(startPoint) : startPoint);
    p->transform().setRotation(startrotation);
    if (rb) {
      rb->setKinematic(false);
      rb->setVelocity(glm::vec3(0.0f));
      rb->setAngularVelocity(glm::vec3(0.0f));
    }
  }
  // The button sits in the pause panel: the player wants to drive on from the start pose, not
  // to press Resume as well.
  if (Manager::Instance()->pause) Resume();
}

void PT07GamePlay::CheckForLevelComplete() {
  Manager* m = Manager::Instance();
  // With a target of 3 only a count of exactly 3 completes the level, so this has to be called
  // after each single kill, before the count can move past the target.
  if (m->totalEnemy == m->enemyKilled) {
    m->levelComplete = true;
    LevelComplete();
  }
}

// The panel is activated at once but grows to full size only after `delay`, over 1 second. The
// tween then calls FailAndCompleteAd by name, so with a delay of 2 the sound is paused about 3
// seconds after the level ended. Time is left running here, unlike in Pause.
void PT07GamePlay::showResultPanel(dq::GameObject& panel, float delay) {
  panel.setActive(true);
  world()
      .tweens()
      .scale(panel, glm::vec3(1.0f), 1.0f)
      .setDelay(delay)
      .setSpace(dq::TweenSpace::Local)
      .setEase(dq::Ease::OutBack)
      .setOnComplete(&gameObject(), "FailAndCompleteAd");
}

void PT07GamePlay::LevelComplete() {
  Manager* m = Manager::Instance();
  dq::PrefStore* prefs = world().prefs();
  // levelComplete is not tested, because CheckForLevelComplete and the parking bar set it before
  // they call this.
  if (!m->gameOver && !m->pause) {
    m->levelComplete = true;
    HideControlles();
    logEvent("GP_Success");
    if (dq::GameObject* panel = levelCompletePanel.get()) {
      if (currentLevel == 10) {
        if (dq::GameObject* c = panel->find("Complete")) c->setActive(false);
        if (dq::GameObject* w = panel->find("Well")) w->setActive(true);
      }
      showResultPanel(*panel, 2.0f);
    }
    if (prefs) {
      const int lock = prefs->getInt(kLevelLock, 0);
      // Only finishing the newest unlocked level opens another: with 4 stored, winning level 4
      // stores 5, while winning level 2 again changes nothing. The value stops at 10.
      if (currentLevel == lock && lock <= 9) prefs->setInt(kLevelLock, lock + 1);
    }
  }
  if (prefs) changeBalance(*prefs, 200);
}

void PT07GamePlay::GameOver() {
  Manager* m = Manager::Instance();
  if (m->pause || m->levelComplete) return;
  logEvent("GP_Fail");
  m->gameOver = true;
  HideControlles();
  if (dq::GameObject* panel = gameOverPanel.get()) showResultPanel(*panel, 2.0f);
}

void PT07GamePlay::TimeOver() {
  Manager::Instance()->gameOver = true;
  logEvent("GP_TimesUP");
  HideControlles();
  // Stopped outright as well as covered by the audio pause below, so the alert does not resume
  // when audio is un-paused.
  stopSound(world(), "TimeAlert");
  setKinematic(true);
  dq::Audio::setPaused(true);
  if (dq::GameObject* panel = timeOverPanel.get()) showResultPanel(*panel, 0.0f);
}

void PT07GamePlay::FailAndCompleteAd() {
  dq::Audio::setPaused(true);
}

void PT07GamePlay::Replay() {
  CustomAnalytics::logLevelStarted(world(), "GP_Restart", "");
  // The button can be pressed while time is stopped, so the scale is restored before the scene is
  // loaded.
  world().setTimeScale(1.0f);
  world().loadScene("GamePlay");
}

void PT07GamePlay::NextLevel() {
  world().setTimeScale(1.0f);
  logEvent("GP_Success_Next");
  if (dq::PrefStore* prefs = world().prefs()) {
    // Read through the clamp, so a bad stored value is replaced by a playable level; a good one
    // is raised while it is at most 9.
    const int next = std::min(storedLevel(prefs, Report::Quiet) + 1, kLevelCount);
    // Stored level 4 becomes 5. At 10 the result is 10 again and the write is skipped, so the last
    // level is offered once more.
    if (prefs->getInt(kCurrentLevel, 0) != next) prefs->setInt(kCurrentLevel, next);
  }
  world().loadScene("Player_Selection");
}

void PT07GamePlay::GotoMenu() {
  logEvent("GP_Home");
  world().setTimeScale(1.0f);
  world().loadScene("MainMenu");
}

void PT07GamePlay::setModeImage(const std::shared_ptr<dq::Sprite>& sprite) {
  if (dq::GameObject* b = switchModeBt.get())
    if (auto* image = b->getComponent<dq::UiImage>()) image->sprite = sprite;
}

void PT07GamePlay::trackOnMap(dq::GameObject* target) {
  if (dq::GameObject* m = map.get())
    if (auto* radar = m->getComponent<dq::kit::RadarMap>()) radar->setTarget(target);
}

void PT07GamePlay::setKinematic(bool on) {
  if (dq::GameObject* p = mainPlayer.get())
    if (auto* rb = p->getComponent<dq::Rigidbody>()) rb->setKinematic(on);
}

// The local position and rotation are reset after the change of parent, so the spawner sits
// exactly on the new camera object instead of keeping an offset. Without a camera it stays under
// its present parent.
void PT07GamePlay::parentTrafficTo(dq::GameObject* camera) {
  dq::GameObject* t = trafficSpawner.get();
  if (!t || !camera) return;
  t->setParent(camera, false);
  t->transform().setLocalPosition(glm::vec3(0.0f));
  t->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The method names are also used as text, by invoke("FalsePausePanel") and by the result panel's
// tween for "FailAndCompleteAd", so a rename has to be made in both places. "time" and
// "healthAmount" have only a getter because they are compile-time tables; each read returns a
// fresh copy.
void PT07GamePlay::reflect(dq::ClassBuilder<PT07GamePlay>& c) {
  c.name("PT07GamePlay")
      .base<dq::Component>()
      .field("mCam", &PT07GamePlay::mCam)
      .field("flyCam", &PT07GamePlay::flyCam)
      .field("trafficSpawner", &PT07GamePlay::trafficSpawner)
      .field("map", &PT07GamePlay::map)
      .field("controllesBt", &PT07GamePlay::controllesBt)
      .field("bikeControlles", &PT07GamePlay::bikeControlles)
      .field("flyUI", &PT07GamePlay::flyUI)
      .field("switchModeBt", &PT07GamePlay::switchModeBt)
      .field("bike", &PT07GamePlay::bike)
      .field("flyBike", &PT07GamePlay::flyBike)
      .field("normalLight", &PT07GamePlay::normalLight)
      .field("storyPanel", &PT07GamePlay::storyPanel)
      .field("pausePanel", &PT07GamePlay::pausePanel)
      .field("gameOverPanel", &PT07GamePlay::gameOverPanel)
      .field("timeOverPanel", &PT07GamePlay::timeOverPanel)
      .field("levelCompletePanel", &PT07GamePlay::levelCompletePanel)
      .field("levelHurdles", &PT07GamePlay::levelHurdles)
      .field("vehicles", &PT07GamePlay::vehicles)
      .field("UnderTheSea4k", &PT07GamePlay::UnderTheSea4k)
      .field("totalEnemyText", &PT07GamePlay::totalEnemyText)
      .field("killedEnemyText", &PT07GamePlay::killedEnemyText)
      .field("flyImg", &PT07GamePlay::flyImg)
      .field("rideImg", &PT07GamePlay::rideImg)
      .field("healthBar", &PT07GamePlay::healthBar)
      .field("timerScript", &PT07GamePlay::timerScript)
      .field("fadeScript", &PT07GamePlay::fadeScript)
      .field("currentLevel", &PT07GamePlay::currentLevel)
      .field("taskCounter", &PT07GamePlay::taskCounter)
      .field("levelStarted", &PT07GamePlay::levelStarted)
      .field("mainPlayer", &PT07GamePlay::mainPlayer)
      .field("playerDamageManager", &PT07GamePlay::playerDamageManager)
      .field("maxHealth", &PT07GamePlay::maxHealth)
      .field("startPoint", &PT07GamePlay::startPoint)
      // Euler degrees, as scripts and content write rotations; kept as a quaternion.
      .property(
          "startrotation", [](PT07GamePlay& g) { return dq::Transform::toEuler(g.startrotation); },
          [](PT07GamePlay& g, glm::vec3 e) { g.startrotation = dq::Transform::fromEuler(e); })
      .property("time", [](PT07GamePlay&) { return std::vector<float>(time.begin(), time.end()); })
      .property(
          "healthAmount",
          [](PT07GamePlay&) { return std::vector<int>(healthAmount.begin(), healthAmount.end()); })
      .method("StartLevel", &PT07GamePlay::StartLevel)
      .method("HideControlles", &PT07GamePlay::HideControlles)
      .method("ShowControlles", &PT07GamePlay::ShowControlles)
      .method("ChangeMode", &PT07GamePlay::ChangeMode)
      .method("Pause", &PT07GamePlay::Pause)
      .method("Resume", &PT07GamePlay::Resume)
      .method("FalsePausePanel", &PT07GamePlay::FalsePausePanel)
      .method("Respawn", &PT07GamePlay::Respawn)
      .method("CheckForLevelComplete", &PT07GamePlay::CheckForLevelComplete)
      .method("LevelComplete", &PT07GamePlay::LevelComplete)
      .method("GameOver", &PT07GamePlay::GameOver)
      .method("TimeOver", &PT07GamePlay::TimeOver)
      .method("FailAndCompleteAd", &PT07GamePlay::FailAndCompleteAd)
      .method("Replay", &PT07GamePlay::Replay)
      .method("NextLevel", &PT07GamePlay::NextLevel)
      .method("GotoMenu", &PT07GamePlay::GotoMenu);
}

}  // namespace game
