#pragma once
// A whole level of the "GamePlay" scene in miniature: the controller with every setting, three
// riding vehicles and the flying bike, the ten start poses under "BikePos", cameras, controls,
// panels, hurdles, the sky, the countdown, the fade and the two named sounds.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "game/level/fade_in_out.h"
#include "game/level/parking_bar.h"
#include "game/level/timer.h"
#include "game/ui_effects/scale_btn_effect.h"
#include "tests/game/combat/combat_test_support.h"
#include "toolkit/radar_map.h"

namespace game::test {

class LevelTest : public CombatTest {
 protected:
  LevelTest() { dq::Audio::reset(); }
  ~LevelTest() override { dq::Audio::reset(); }

  /// Start pose of level n: child n - 1 of "BikePos".
  static glm::vec3 startPosition(int level) {
    return {10.0f * float(level), 0.5f, -4.0f * float(level)};
  }
  static glm::vec3 startEuler(int level) { return {0.0f, 30.0f * float(level), 0.0f}; }

  /// Builds the level; the controller's level start runs at the first frame (see begin).
  PT07GamePlay& build() {
    PT07GamePlay& g = level();
    game = &g;
    dq::GameObject& poses = world.createGameObject("BikePos");
    for (int n = 1; n <= 10; ++n) {
      dq::GameObject& p = world.createGameObject("Level" + std::to_string(n), &poses);
      p.transform().setPosition(startPosition(n));
      p.transform().setEulerAngles(startEuler(n));
    }
    for (int i = 0; i < 3; ++i)
      g.vehicles.push_back(&quad("Quad" + std::to_string(i), {-200.0f - 20.0f * float(i), 0, 0}));
    g.bike = g.vehicles[0];
    g.flyBike = &quad("FlyBike", {-300.0f, 0, 0});
    g.flyBike->setActive(false);

    g.mCam = &world.createGameObject("MainCamera");
    g.flyCam = &world.createGameObject("FlyCamera");
    g.flyCam->setActive(false);
    g.trafficSpawner = &world.createGameObject("TrafficSpawner", g.mCam.get());
    g.map = &world.createGameObject("Map");
    g.map->addComponent<dq::kit::RadarMap>();
    g.controllesBt = &world.createGameObject("ControllesBt");
    g.bikeControlles = &world.createGameObject("BikeControlles");
    g.flyUI = &world.createGameObject("FlyUI");
    dq::GameObject& modeButton = world.createGameObject("SwitchModeBt");
    modeButton.addComponent<dq::UiImage>();
    auto* pulse = modeButton.addComponent<ScaleBtnEffect>();
    pulse->targetScale = glm::vec3(1.3f);
    pulse->setEnabled(false);
    g.switchModeBt = &modeButton;
    g.normalLight = &world.createGameObject("NormalLight");
    g.storyPanel = &panel("StoryPanel");
    g.pausePanel = &panel("PausePanel");
    g.gameOverPanel = &panel("GameOverPanel");
    g.timeOverPanel = &panel("TimeOverPanel");
    dq::GameObject& done = panel("LevelCompletePanel");
    world.createGameObject("Complete", &done);
    world.createGameObject("Well", &done).setActive(false);
    g.levelCompletePanel = &done;
    for (int n = 1; n <= 10; ++n)
      g.levelHurdles.push_back(&world.createGameObject("Hurdles" + std::to_string(n)));

    g.UnderTheSea4k = std::make_shared<dq::Material>("UnderTheSea4k", dq::Shading::Sky);
    dq::GameObject& look = world.createGameObject("RenderSettings");
    sky = look.addComponent<dq::RenderSettings>();
    sky->setSkybox(seaSky);
    g.totalEnemyText = world.createGameObject("TotalEnemyText").addComponent<dq::Text>();
    g.flyImg = std::make_shared<dq::Sprite>("fly", nullptr);
    g.rideImg = std::make_shared<dq::Sprite>("ride", nullptr);
    g.healthBar = world.createGameObject("HealthBar").addComponent<dq::UiImage>();
    dq::GameObject& timerObject = world.createGameObject("Timer");
    timer = timerObject.addComponent<Timer>();
    timer->timerText = world.createGameObject("TimerText").addComponent<dq::Text>();
    g.timerScript = timer;
    dq::GameObject& fadeObject = world.createGameObject("Fade");
    fadeObject.addComponent<dq::CanvasGroup>();
    g.fadeScript = fadeObject.addComponent<FadeInOut>();
    typingSound = &sound("TypingSound");
    timeAlert = &sound("TimeAlert");
    return g;
  }

  /// Stores the level and vehicle choice, builds the level and runs its first frame.
  PT07GamePlay& begin(int level, int vehicleNumber = 0) {
    prefs->setInt("CurrentLevel", level);
    prefs->setInt("VehicleNumber", vehicleNumber);
    PT07GamePlay& g = build();
    frames(1);
    return g;
  }

  /// A riding vehicle: solid, without gravity, 100 HP, with a hidden "RotateCam" child.
  dq::GameObject& quad(const std::string& name, glm::vec3 at) {
    DamageManager& dm = vehicle(name, "Player", at, 100);
    world.createGameObject("RotateCam", &dm.gameObject()).setActive(false);
    return dm.gameObject();
  }

  dq::GameObject& panel(const std::string& name) {
    dq::GameObject& p = world.createGameObject(name);
    p.transform().setLocalScale(glm::vec3(0.0f));
    p.setActive(false);
    return p;
  }

  /// A looping source that does not start by itself.
  dq::AudioSource& sound(const std::string& name) {
    auto* s = world.createGameObject(name).addComponent<dq::AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    s->clip = dq::AudioClip::silent(name, 1.0f);
    return *s;
  }

  /// A static trigger volume (4 x 4 x 4 unless told) with a tag.
  dq::GameObject& zone(const std::string& name, const std::string& tag, glm::vec3 at,
                       glm::vec3 size = glm::vec3(4.0f)) {
    dq::GameObject& z = world.createGameObject(name);
    z.setTag(tag);
    z.transform().setPosition(at);
    auto* box = z.addComponent<dq::BoxCollider>();
    box->setSize(size);
    box->setTrigger(true);
    return z;
  }

  /// Moves `o` to `at` and runs the physics steps that report the contacts.
  void moveTo(const dq::Ref<dq::GameObject>& o, glm::vec3 at, int steps = 2) {
    o->transform().setPosition(at);
    frames(steps);
  }

  /// The interface's parking bar, hidden: an image, and another on its first child's first child.
  ParkingBar& parkingBar(float speed = 0.5f) {
    dq::GameObject& b = world.createGameObject("ParkingBar");
    b.addComponent<dq::UiImage>();
    dq::GameObject& frame = world.createGameObject("Frame", &b);
    dq::GameObject& fill = world.createGameObject("Fill", &frame);
    fill.addComponent<dq::UiImage>();
    auto* bar = b.addComponent<ParkingBar>();
    bar->speed = speed;
    bar->inner = &fill;
    b.setActive(false);
    return *bar;
  }

  static dq::Rigidbody& body(const dq::Ref<dq::GameObject>& o) {
    return *o->getComponent<dq::Rigidbody>();
  }
  static DamageManager& health(const dq::Ref<dq::GameObject>& o) {
    return *o->getComponent<DamageManager>();
  }

  PT07GamePlay* game = nullptr;
  Timer* timer = nullptr;
  dq::RenderSettings* sky = nullptr;
  std::shared_ptr<dq::Material> seaSky = std::make_shared<dq::Material>("SeaSky", dq::Shading::Sky);
  dq::AudioSource* typingSound = nullptr;
  dq::AudioSource* timeAlert = nullptr;
};

}  // namespace game::test
