/*
 * Turns two kinds of trigger contact into the end of a level. The Manager's flag is set first and
 * PT07GamePlay is told afterwards: at once for water, through the delayed CallLevelComplete for
 * the finish. Those same flags make later contacts count for nothing.
 */
#include "game/level/collision_script.h"

#include "engine/core/log.h"
#include "game/core/manager.h"
#include "game/level/pt07_game_play.h"
#include "game/level/trigger_contact.h"

namespace game {

void CollisionScript::onTriggerEnter(dq::Collider& other) {
  Manager* m = Manager::Instance();
  const bool running = !m->levelComplete && !m->gameOver && !m->pause;
  PT07GamePlay* game = PT07GamePlay::gamePlayScript.get();
  if (taggedContact(other, "Water")) {
    if (!running) return;
    m->gameOver = true;
    if (game) game->GameOver();
    return;
  }
  if (taggedContact(other, "Finish") && running) {
    dq::Log::info("completed");
    // Set before the wait, so a second finish contact, or water touched during the 6 s, finds the
    // level already over.
    m->levelComplete = true;
    if (game) {
      if (dq::GameObject* p = game->mainPlayer.get())
        if (dq::GameObject* rotateCam = p->find("RotateCam")) rotateCam->setActive(true);
      game->HideControlles();
    }
    invoke("CallLevelComplete", 6.0f);
  }
}

void CollisionScript::CallLevelComplete() {
  if (PT07GamePlay* game = PT07GamePlay::gamePlayScript.get()) game->LevelComplete();
}

void CollisionScript::reflect(dq::ClassBuilder<CollisionScript>& c) {
  c.name("CollisionScript")
      .base<dq::Component>()
      .method("CallLevelComplete", &CollisionScript::CallLevelComplete);
}

}  // namespace game
