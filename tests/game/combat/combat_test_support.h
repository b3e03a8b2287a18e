#pragma once
// The kit's test world with the game's classes registered, a preference store, a fresh level
// state, and builders for the vehicles of the combat tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/pref_store.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/combat/damage_manager.h"
#include "game/core/manager.h"
#include "game/game_components.h"
#include "game/level/pt07_game_play.h"
#include "tests/toolkit/kit_test_support.h"

namespace game::test {

class CombatTest : public dq::kit::test::KitTest {
 protected:
  CombatTest() {
    registerGameComponents();
    world.setPrefs(prefs.get());
    Manager* m = Manager::Instance();
    m->gameOver = m->pause = m->levelComplete = m->isFly = false;
    m->enemyKilled = 0;
    m->totalEnemy = 0;
  }
  ~CombatTest() override { world.setPrefs(nullptr); }

  /// A level controller with a kill label, on an object named "Game".
  PT07GamePlay& level(int currentLevel = 1) {
    dq::GameObject& g = world.createGameObject("Game");
    auto* controller = g.addComponent<PT07GamePlay>();
    controller->currentLevel = currentLevel;
    dq::GameObject& label = world.createGameObject("KilledEnemyText");
    controller->killedEnemyText = label.addComponent<dq::Text>();
    return *controller;
  }

  /// A solid vehicle with a Rigidbody (no gravity) and a DamageManager of `hp`.
  DamageManager& vehicle(const std::string& name, const std::string& tag, glm::vec3 at,
                         int hp = 100) {
    dq::GameObject& o = world.createGameObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<dq::BoxCollider>()->setSize({2.0f, 1.0f, 3.0f});
    auto* rb = o.addComponent<dq::Rigidbody>();
    rb->setMass(100.0f);
    rb->setUseGravity(false);
    auto* dm = o.addComponent<DamageManager>();
    dm->HP = hp;
    return *dm;
  }

  std::unique_ptr<dq::PrefStore> prefs = dq::PrefStore::inMemory();
};

}  // namespace game::test
