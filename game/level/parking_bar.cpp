/*
 * Grows a progress bar a little each frame and turns a full bar into one finished parking task.
 * Enabling the object restarts the bar from empty; when it is full, update freezes the player's
 * vehicle and StartFading raises the controller's taskCounter and picks the consequence by level.
 * Levels 1 and 2 can go on to CheckForNextTask, while levels 3 to 5 go to CheckForComplete, which
 * calls the controller's LevelComplete after a delay.
 */
#include "game/level/parking_bar.h"

#include <glm/vec3.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_image.h"
#include "game/core/manager.h"
#include "game/level/fade_in_out.h"
#include "game/level/pt07_game_play.h"

namespace game {

namespace {

void setInnerScale(const dq::Ref<dq::GameObject>& inner, float x) {
  if (dq::GameObject* o = inner.get()) o->transform().setLocalScale(glm::vec3(x, 1.0f, 1.0f));
}

void disableImage(dq::GameObject* o) {
  if (!o) return;
  if (auto* image = o->getComponent<dq::UiImage>()) image->setEnabled(false);
}

}  // namespace

void ParkingBar::onEnable() {
  fill = 0.0f;
  setInnerScale(inner, 0.0f);
  once = false;
}

// At the default speed of 0.5 the bar needs about 2 seconds of game time, and it stands still
// while the time scale is 0. Once `once` is set nothing more happens until onEnable clears it, so
// one showing counts at most one task.
void ParkingBar::update() {
  if (once) return;
  if (fill >= 1.0f) {
    fill = 1.0f;
    setInnerScale(inner, 1.0f);
    once = true;
    if (PT07GamePlay* game = PT07GamePlay::gamePlayScript.get())
      if (dq::GameObject* p = game->mainPlayer.get())
        if (auto* rb = p->getComponent<dq::Rigidbody>()) rb->setKinematic(true);
    StartFading();
    return;
  }
  // The frame that passes 1 shows the overshoot; the next one sets exactly 1.
  fill += speed * time().deltaTime;
  setInnerScale(inner, fill);
}

void ParkingBar::StartFading() {
  PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  if (!game) return;
  const int task = ++game->taskCounter;
  switch (game->currentLevel) {
    case 1:
    case 2:
      if (task == 1) {
        if (FadeInOut* fade = game->fadeScript.get()) fade->StartFading();
        invoke("CheckForNextTask", 1.1f);
      } else if (task == 2 && game->currentLevel == 1) {
        CheckForNextTask();
      }
      break;
    case 3:
    case 4:
    case 5:
      CheckForComplete();
      break;
    default:
      break;
  }
}

void ParkingBar::CheckForNextTask() {
  setInnerScale(inner, 0.0f);
  PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  if (!game) return;
  // The second task of level 1 also comes through here, but with taskCounter at 2, so it only
  // empties the picture and the vehicle stays.
  if ((game->currentLevel == 1 || game->currentLevel == 2) && game->taskCounter == 1)
    if (dq::GameObject* p = game->mainPlayer.get()) p->setActive(false);
}

void ParkingBar::CheckForComplete() {
  Manager* m = Manager::Instance();
  if (m->levelComplete) return;
  // Set now rather than after the 6 second wait, so that Pause and GameOver, which test this flag,
  // do nothing in between.
  m->levelComplete = true;
  PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  const int level = game ? game->currentLevel : 0;
  if (game)
    if (dq::GameObject* cam = game->mCam.get()) cam->setActive(false);
  if (game && level != 1 && level != 2 && level != 7 && level != 8)
    if (dq::GameObject* p = game->mainPlayer.get())
      if (dq::GameObject* rotateCam = p->find("RotateCam")) rotateCam->setActive(true);
  invoke("CallLevelComplete", 6.0f);
  if (game) game->HideControlles();
  disableImage(&gameObject());
  if (dq::GameObject* first = gameObject().child(0)) disableImage(first->child(0));
}

void ParkingBar::CallLevelComplete() {
  if (PT07GamePlay* game = PT07GamePlay::gamePlayScript.get()) game->LevelComplete();
}

void ParkingBar::reflect(dq::ClassBuilder<ParkingBar>& c) {
  c.name("ParkingBar")
      .base<dq::Component>()
      .field("speed", &ParkingBar::speed)
      .field("fill", &ParkingBar::fill)
      .field("inner", &ParkingBar::inner)
      .field("once", &ParkingBar::once)
      .method("StartFading", &ParkingBar::StartFading)
      .method("CheckForNextTask", &ParkingBar::CheckForNextTask)
      .method("CheckForComplete", &ParkingBar::CheckForComplete)
      .method("CallLevelComplete", &ParkingBar::CallLevelComplete);
}

}  // namespace game
