/*
 * Runs the level screen from two stored numbers: the highest open level, which decides the covers
 * and which clicks count, and the current level, which decides the first page. A click commits the
 * screen through pressed, stores the choice and sets isOk, after which update fills the bar while
 * a delayed call loads the scene. The bar and the load run side by side and don't wait for each
 * other. Paging goes through showPage, which keeps counter, the content position and the visible
 * page in step.
 */
#include "game/menus/level_controller.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_image.h"
#include "game/core/custom_analytics.h"
#include "game/core/pref_keys.h"

namespace game {

namespace {

void show(const dq::Ref<dq::GameObject>& o, bool on) {
  if (dq::GameObject* g = o.get()) g->setActive(on);
}

}  // namespace

// Without a preference store this is 0, which keeps level 1 and above locked.
int LevelController::levelLock() const {
  const dq::PrefStore* prefs = world().prefs();
  return prefs ? prefs->getInt(kLevelLock, 0) : 0;
}

void LevelController::start() {
  dq::PrefStore* prefs = world().prefs();
  if (prefs) {
    // A missing key and a stored 0 are treated alike. The default is written before the covers are
    // handled below, so a first run has level 1 open.
    if (prefs->getInt(kLevelLock, 0) == 0) prefs->setInt(kLevelLock, 1);
    if (prefs->getInt(kCurrentLevel, 0) == 0) prefs->setInt(kCurrentLevel, 1);
  }
  // A paused level left for this screen must not leave it frozen or silent.
  world().setTimeScale(1.0f);
  dq::Audio::setPaused(false);
  filling = 0.0f;
  pressed = false;
  // Current level 5 opens page 0 and level 6 opens page 1; without a store it is page 0.
  counter = prefs && prefs->getInt(kCurrentLevel, 0) > kLevelsPerPage ? 1 : 0;
  // With levelLock at 3, covers 0 to 2 are hidden, which uncovers levels 1 to 3.
  for (size_t i = 0; i < locks.size() && int(i) < levelLock(); ++i) show(locks[i], false);
  showPage(counter);
}

void LevelController::showPage(int32_t page) {
  counter = page;
  if (dq::GameObject* c = content.get(); c && size_t(page) < pos.size())
    c->transform().setLocalPosition({pos[size_t(page)].x, 0.0f, 0.0f});
  // Runs even when content is missing or pos has no entry for the page, so the right page is still
  // the one shown.
  for (size_t i = 0; i < pages.size(); ++i) show(pages[i], int32_t(i) == page);
}

void LevelController::update() {
  if (!isOk) return;
  // At 0.225 per second the value passes 1 after about 4.44 s and nears 1.28 by the 5.7 s load, so
  // the bar is full before the scene is requested.
  filling += time().deltaTime * kFillPerSecond;
  if (dq::UiImage* image = inner.get()) image->fillAmount = filling;
}

void LevelController::OnClick(int n) {
  // A second click during the delay stops here, so it can neither change the stored level nor
  // queue another load.
  if (pressed || levelLock() < n) return;
  pressed = true;
  if (n >= 1 && size_t(n) <= levelBtns.size())
    if (dq::GameObject* b = levelBtns[size_t(n - 1)].get()) b->transform().setLocalScale({1, 1, 1});
  if (dq::PrefStore* prefs = world().prefs()) prefs->setInt(kCurrentLevel, n);
  show(loading, true);
  isOk = true;
  CustomAnalytics::logLevelStarted(world(), "Select_Level", std::to_string(n));
  invoke("LoadGamePlay", kLoadDelay);
}

void LevelController::LoadGamePlay() {
  world().loadSceneAsync("GamePlay");
}

void LevelController::GotoMenu() {
  CustomAnalytics::logLevelStarted(world(), "Level_Back", "");
  world().loadScene("Player_Selection");
}

void LevelController::GotoSpinWheel() {
  CustomAnalytics::logLevelStarted(world(), "Level_GotoSpin", "");
  world().loadScene("SpinWheel");
}

void LevelController::NextPage() {
  if (pos.empty()) return;
  // The number of pages comes from pos: with two entries, 0 goes to 1 and 1 wraps to 0. The empty
  // check above matters more in PreviousPage, where size minus 1 would give page -1.
  showPage(size_t(counter) + 1 < pos.size() ? counter + 1 : 0);
}

void LevelController::PreviousPage() {
  if (pos.empty()) return;
  showPage(counter > 0 ? counter - 1 : int32_t(pos.size()) - 1);
}

void LevelController::reflect(dq::ClassBuilder<LevelController>& c) {
  c.name("LevelController")
      .base<dq::Component>()
      .field("levelBtns", &LevelController::levelBtns)
      .field("locks", &LevelController::locks)
      .field("loading", &LevelController::loading)
      .field("content", &LevelController::content)
      .field("inner", &LevelController::inner)
      .field("pos", &LevelController::pos)
      .field("pages", &LevelController::pages)
      .field("pressed", &LevelController::pressed)
      .field("isOk", &LevelController::isOk)
      .field("filling", &LevelController::filling)
      .field("counter", &LevelController::counter)
      .method("OnClick", &LevelController::OnClick)
      .method("LoadGamePlay", &LevelController::LoadGamePlay)
      .method("GotoMenu", &LevelController::GotoMenu)
      .method("GotoSpinWheel", &LevelController::GotoSpinWheel)
      .method("NextPage", &LevelController::NextPage)
      .method("PreviousPage", &LevelController::PreviousPage);
}

}  // namespace game
