/*
 * Polls the level's task count each frame, schedules Carry by name once the count is high enough,
 * and lets Carry give the vehicle back to the player.
 */
#include "game/level/next_task.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/core/manager.h"
#include "game/level/pt07_game_play.h"

namespace game {

void NextTask::update() {
  // The pending check covers the delay; without it every frame of the wait would schedule another
  // Carry.
  if (done || isInvoking("Carry")) return;
  const PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  if (!game || game->taskCounter < task) return;
  invoke("Carry", delay);
}

void NextTask::Carry() {
  if (done) return;
  // Set ahead of the checks below, so a task that comes due after the level has ended is spent and
  // not scheduled again.
  done = true;
  // A level already won or lost stays as it ended.
  const Manager* m = Manager::Instance();
  if (m->levelComplete || m->gameOver) return;
  PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  if (!game) return;
  // The bar froze the vehicle in use; the other one may have been frozen by an earlier task.
  for (dq::GameObject* v : {game->bike.get(), game->flyBike.get()})
    if (v)
      if (auto* rb = v->getComponent<dq::Rigidbody>()) {
        rb->setKinematic(false);
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
      }
  // Runs before mainPlayer is read, so the vehicle placed and shown below is the one in use after
  // the switch.
  if (changeMode) game->ChangeMode();
  if (dq::GameObject* p = game->mainPlayer.get()) {
    if (moveVehicle) {
      p->transform().setPosition(transform().position());
      p->transform().setRotation(transform().rotation());
    }
    p->setActive(true);
  }
  // Hiding comes first, so an object in both lists ends up shown.
  for (auto& o : hide)
    if (dq::GameObject* g = o.get()) g->setActive(false);
  for (auto& o : show)
    if (dq::GameObject* g = o.get()) g->setActive(true);
}

void NextTask::reflect(dq::ClassBuilder<NextTask>& c) {
  c.name("NextTask")
      .base<dq::Component>()
      .field("task", &NextTask::task)
      .field("delay", &NextTask::delay)
      .field("moveVehicle", &NextTask::moveVehicle)
      .field("changeMode", &NextTask::changeMode)
      .field("show", &NextTask::show)
      .field("hide", &NextTask::hide)
      .field("done", &NextTask::done)
      .method("Carry", &NextTask::Carry);
}

}  // namespace game
