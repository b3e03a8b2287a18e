#include "game/core/manager.h"

namespace game {

Manager* Manager::Instance() {
  // Never freed: it lives as long as the process, like the scenes' references to it.
  if (!_Instance) _Instance = new Manager();
  return _Instance;
}

void Manager::reflect(dq::ClassBuilder<Manager>& c) {
  c.name("Manager")
      .field("levelComplete", &Manager::levelComplete)
      .field("pause", &Manager::pause)
      .field("gameOver", &Manager::gameOver)
      .field("fromTyre", &Manager::fromTyre)
      .field("fromPaint", &Manager::fromPaint)
      .field("fromTyreRot", &Manager::fromTyreRot)
      .field("fromPaintRot", &Manager::fromPaintRot)
      .field("isFly", &Manager::isFly)
      .field("enemyKilled", &Manager::enemyKilled)
      .field("totalEnemy", &Manager::totalEnemy)
      .field("bodyMainColor", &Manager::bodyMainColor);
}

}  // namespace game
