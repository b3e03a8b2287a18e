#include "game/level/pt07_game_play.h"

#include "engine/audio/audio.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/custom_analytics.h"
#include "game/core/manager.h"
#include "game/core/pref_keys.h"

namespace game {

// Set at creation, before any component's first frame step.
PT07GamePlay::PT07GamePlay() {
  gamePlayScript = this;
}

void PT07GamePlay::HideControlles() {
  if (dq::GameObject* m = map.get()) m->transform().setLocalScale(glm::vec3(0.0f));
  if (dq::GameObject* b = controllesBt.get()) b->transform().setLocalScale(glm::vec3(0.0f));
  if (dq::GameObject* g = bikeControlles.get()) g->setActive(false);
  if (dq::GameObject* g = flyUI.get()) g->setActive(false);
}

void PT07GamePlay::CheckForLevelComplete() {
  Manager* m = Manager::Instance();
  if (m->totalEnemy == m->enemyKilled) {
    m->levelComplete = true;
    LevelComplete();
  }
}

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
  if (!m->gameOver && !m->pause) {
    m->levelComplete = true;
    HideControlles();
    CustomAnalytics::logLevelStarted("GP_Success", std::to_string(currentLevel));
    if (dq::GameObject* panel = levelCompletePanel.get()) {
      if (currentLevel == 10) {
        if (dq::GameObject* c = panel->find("Complete")) c->setActive(false);
        if (dq::GameObject* w = panel->find("Well")) w->setActive(true);
      }
      showResultPanel(*panel, 2.0f);
    }
    if (prefs) {
      const int lock = prefs->getInt(kLevelLock, 0);
      if (currentLevel == lock && lock <= 9) prefs->setInt(kLevelLock, lock + 1);
    }
  }
  if (prefs) prefs->setInt(kPoints, prefs->getInt(kPoints, 0) + 200);
}

void PT07GamePlay::GameOver() {
  Manager* m = Manager::Instance();
  if (m->pause || m->levelComplete) return;
  CustomAnalytics::logLevelStarted("GP_Fail", std::to_string(currentLevel));
  m->gameOver = true;
  HideControlles();
  if (dq::GameObject* panel = gameOverPanel.get()) showResultPanel(*panel, 2.0f);
}

void PT07GamePlay::FailAndCompleteAd() {
  dq::Audio::setPaused(true);
}

void PT07GamePlay::reflect(dq::ClassBuilder<PT07GamePlay>& c) {
  c.name("PT07GamePlay")
      .base<dq::Component>()
      .field("map", &PT07GamePlay::map)
      .field("controllesBt", &PT07GamePlay::controllesBt)
      .field("bikeControlles", &PT07GamePlay::bikeControlles)
      .field("flyUI", &PT07GamePlay::flyUI)
      .field("gameOverPanel", &PT07GamePlay::gameOverPanel)
      .field("levelCompletePanel", &PT07GamePlay::levelCompletePanel)
      .field("killedEnemyText", &PT07GamePlay::killedEnemyText)
      .field("currentLevel", &PT07GamePlay::currentLevel)
      .field("mainPlayer", &PT07GamePlay::mainPlayer)
      .method("HideControlles", &PT07GamePlay::HideControlles)
      .method("CheckForLevelComplete", &PT07GamePlay::CheckForLevelComplete)
      .method("LevelComplete", &PT07GamePlay::LevelComplete)
      .method("GameOver", &PT07GamePlay::GameOver)
      .method("FailAndCompleteAd", &PT07GamePlay::FailAndCompleteAd);
}

}  // namespace game
