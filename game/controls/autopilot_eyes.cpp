/*
 * Builds a snapshot of the running level for the toolkit's autopilot: panels and buttons, the
 * player's vehicle and weapons, enemies, pads and finish. learnLevel walks the object tree when a
 * different level is shown and caches the fixed boxes and the references to cars, pads and finish;
 * see then reads their current state at each call. Weapon speeds and ranges are cached per vehicle
 * in the same way. Without a level controller or a shown level, see returns early and the fields
 * not yet reached keep their defaults.
 */
#include "game/controls/autopilot_eyes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/content/object_desc.h"
#include "engine/content/prefab.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/manager.h"
#include "game/level/parking_bar.h"
#include "game/level/parking_spot.h"
#include "game/level/pt07_game_play.h"
#include "game/level/timer.h"
#include "game/ui_effects/scale_btn_effect.h"
#include "toolkit/weapon_launcher.h"
#include "toolkit/weapon_switcher.h"

namespace game {

namespace {

using dq::kit::AutopilotBox;

// What the radar shows around the vehicle, and how far the chase camera lets one pick out a car.
constexpr float kRadarRange = 120.0f;
constexpr float kCameraRange = 220.0f;
constexpr float kCameraHalfAngle = 0.87f;  // radians, about the chase camera's half width

// An active control can still be invisible through a zero scale, so zero in x or y also counts as
// not shown.
bool shown(const dq::GameObject* o) {
  if (!o || !o->activeInHierarchy()) return false;
  const glm::vec3 s = o->transform().lossyScale();
  return s.x != 0.0f && s.y != 0.0f;
}

// The box seen from above of a box collider, in world metres.
bool boxOf(const dq::BoxCollider& box, AutopilotBox& out) {
  const dq::Transform& t = box.transform();
  // Absolute, because a mirrored object has a negative scale and would give a negative half size.
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const glm::vec3 half = box.size() * scale * 0.5f;
  const glm::vec3 centre = t.transformPoint(box.center());
  glm::vec3 ax = t.transformDirection({1.0f, 0.0f, 0.0f});
  glm::vec3 ay = t.transformDirection({0.0f, 1.0f, 0.0f});
  glm::vec3 az = t.transformDirection({0.0f, 0.0f, 1.0f});
  // Laid over (a pipe on its side): take the box's extent across the ground from whichever of its
  // axes lies flattest along each ground direction.
  glm::vec2 a{ax.x, ax.z};
  float ha = half.x, hb = half.z, hup = half.y * std::fabs(ay.y);
  // Below 0.5 the y axis leans more than 60 degrees from vertical. A 1 x 6 x 1 pipe turned a
  // quarter about z has its y axis along the ground, so ha becomes 3 and hup 0.5.
  if (std::fabs(ay.y) < 0.5f) {
    if (glm::length(glm::vec2(ay.x, ay.z)) > glm::length(a)) {
      a = {ay.x, ay.z};
      ha = half.y;
      hup = half.x * std::fabs(ax.y) + half.z * std::fabs(az.y);
    } else {
      // The same pipe turned about x keeps ax flat, so a stays and the 3 goes into hb.
      hb = half.y;
      hup = half.z * std::fabs(az.y) + half.x * std::fabs(ax.y);
    }
  }
  if (glm::length(a) < 1e-4f) return false;
  out.centre = {centre.x, centre.z};
  out.axisX = glm::normalize(a);
  out.half = {ha, hb};
  out.bottom = centre.y - hup;
  out.top = centre.y + hup;
  return true;
}

// Speed and reach of what a launcher fires, as its rounds show them.
void rangeOf(const dq::kit::WeaponLauncher* launcher, float& speed, float& range) {
  speed = range = 0.0f;
  if (!launcher || !launcher->projectile) return;
  // A setting stored in the prefab replaces its default: speed 100 with no lifetime gives a range
  // of 400.
  float s = 80.0f, life = 4.0f;  // the projectile's own defaults
  for (const dq::ComponentDesc& c : launcher->projectile->root().components) {
    if (!c.cls || c.cls->name() != "Projectile") continue;
    for (const dq::SettingDesc& setting : c.settings) {
      if (!setting.field) continue;
      if (setting.field->name == "speed") setting.value.plain.asFloat(s);
      if (setting.field->name == "lifetime") setting.value.plain.asFloat(life);
    }
  }
  speed = s;
  range = s * life;
}

}  // namespace

void AutopilotEyes::learnLevel(dq::GameObject& level) {
  level_ = &level;
  // Views returned earlier may still share the old lists, so new ones are made instead of clearing
  // those.
  hazards_ = std::make_shared<std::vector<AutopilotBox>>();
  obstacles_ = std::make_shared<std::vector<AutopilotBox>>();
  pads_.clear();
  enemies_.clear();
  finish_ = nullptr;
  // The things of the level that never move: what is solid and stands up from the floor, the
  // brine, the pads, the finish. The enemies are the level's cars.
  std::vector<dq::GameObject*> stack{&level};
  while (!stack.empty()) {
    dq::GameObject* o = stack.back();
    stack.pop_back();
    if (o->compareTag("Enemy")) {
      // The walk stops here, so a car's own colliders and children never become obstacles.
      enemies_.emplace_back(o);
      continue;
    }
    if (o->getComponent<ParkingSpot>()) pads_.emplace_back(o);
    if (o->compareTag("Finish") && !finish_) finish_ = o;
    // Physics can move a non-kinematic body, so its cached box would go stale.
    const bool moves = o->getComponent<dq::Rigidbody>() && !o->getComponent<dq::Rigidbody>()->isKinematic();
    if (const auto* box = o->getComponent<dq::BoxCollider>(); box && !moves) {
      AutopilotBox b;
      if (boxOf(*box, b)) {
        // Water is tested before triggers are ruled out, so a trigger volume still counts as a
        // hazard. Boxes whose top is at 0.4 or lower are no obstacle.
        if (o->compareTag("Water")) hazards_->push_back(b);
        else if (!box->isTrigger() && b.top > 0.4f && !o->compareTag("LifterPoint")) obstacles_->push_back(b);
      }
    }
    for (dq::GameObject* c : o->children()) stack.push_back(c);
  }
}

dq::kit::AutopilotView AutopilotEyes::see(double time) {
  dq::kit::AutopilotView v;
  v.time = time;
  PT07GamePlay* level = PT07GamePlay::gamePlayScript.get();
  if (!level) return v;

  if (dq::GameObject* story = level->storyPanel.get(); story && story->activeInHierarchy())
    v.startButton = shown(story->find("StartButton"));
  for (const auto& panel : {level->levelCompletePanel, level->gameOverPanel, level->timeOverPanel})
    if (panel && panel->activeInHierarchy()) v.resultPanel = true;
  v.pausePanel = level->pausePanel && level->pausePanel->activeInHierarchy();
  v.controlsShown = shown(level->controllesBt.get());
  v.flying = level->flyUI && level->flyUI->activeInHierarchy();
  if (dq::GameObject* mode = level->switchModeBt.get())
    if (auto* pulse = mode->getComponent<ScaleBtnEffect>()) v.modeButtonPulsing = pulse->isActiveAndEnabled();
  if (const Timer* timer = level->timerScript.get()) v.countdown = timer->time;

  dq::GameObject* player = level->mainPlayer.get();
  if (player && player->activeInHierarchy()) {
    const dq::Transform& t = player->transform();
    v.hasVehicle = true;
    v.position = t.position();
    v.forward = t.forward();
    v.right = t.right();
    if (const auto* rb = player->getComponent<dq::Rigidbody>()) v.velocity = rb->velocity();
    // Cleared before reading, so a new vehicle with fewer launchers does not inherit the previous
    // one's figures.
    if (weaponsOf_.get() != player) {
      weaponsOf_ = player;
      gunSpeed_ = gunRange_ = rocketSpeed_ = rocketRange_ = 0.0f;
      rockets_ = nullptr;
      if (const auto* weapons = player->getComponent<dq::kit::WeaponSwitcher>(); weapons && weapons->WeaponLists) {
        // Position decides the role: the first launcher is read as the gun, the second as the
        // rockets.
        const auto& list = *weapons->WeaponLists;
        if (list.size() > 0) rangeOf(list[0].get(), gunSpeed_, gunRange_);
        if (list.size() > 1) {
          rockets_ = list[1];
          rangeOf(list[1].get(), rocketSpeed_, rocketRange_);
        }
      }
    }
    v.gunSpeed = gunSpeed_;
    v.gunRange = gunRange_;
    v.rocketSpeed = rocketSpeed_;
    v.rocketRange = rocketRange_;
    // Read at every call, unlike the cached figures, so a change of homing during play shows up.
    if (const dq::kit::WeaponLauncher* rockets = rockets_.get()) v.rocketsHome = rockets->homing;
  }

  // The level on show; its fixed things are learnt once.
  dq::GameObject* shownLevel = level->shownHurdles();
  if (!shownLevel) return v;
  if (level_.get() != shownLevel) learnLevel(*shownLevel);
  v.hazards = hazards_;
  v.obstacles = obstacles_;

  for (const auto& e : enemies_) {
    const dq::GameObject* car = e.get();
    // DamageManager removes the Enemy tag at death, so a dead car drops out even while its object
    // still exists.
    if (!car || !car->activeInHierarchy() || !car->compareTag("Enemy") || car->isPendingDestroy()) continue;
    const glm::vec3 p = car->transform().position();
    if (v.hasVehicle) {
      const glm::vec3 to = p - v.position;
      const float d = glm::length(to);
      // The radar ignores height, while the camera test uses the full distance and a cone of about
      // 50 degrees around the vehicle's forward. A car 150 straight ahead fails the radar's 120
      // but passes the camera's 220. The 1e-3 check keeps to / d from dividing by zero.
      const bool onRadar = glm::length(glm::vec2(to.x, to.z)) <= kRadarRange;
      const bool onScreen =
          d <= kCameraRange && d > 1e-3f && glm::dot(to / d, v.forward) >= std::cos(kCameraHalfAngle);
      if (!onRadar && !onScreen) continue;
    }
    v.enemies.push_back({p, car->transform().forward()});
  }
  for (const auto& pad : pads_) {
    const dq::GameObject* o = pad.get();
    if (!o || !o->activeInHierarchy()) continue;
    const auto* spot = o->getComponent<ParkingSpot>();
    const auto* box = o->getComponent<dq::BoxCollider>();
    dq::kit::AutopilotPad seen;
    if (!spot || !box || !boxOf(*box, seen.area)) continue;
    seen.goal = !spot->once;
    seen.used = spot->used;
    v.pads.push_back(seen);
    if (shown(spot->bar.get())) v.parkingBar = true;
  }
  // The finish was found once, but its box is worked out at each call, so it follows the object if
  // that moves.
  if (const dq::GameObject* f = finish_.get(); f && f->activeInHierarchy())
    if (const auto* box = f->getComponent<dq::BoxCollider>()) v.hasFinish = boxOf(*box, v.finish);
  return v;
}

}  // namespace game
