/*
 * Empties a scene's root list in rounds through a caller's function, using Refs so roots freed
 * along the way are skipped.
 */
#include "engine/scene/scene.h"

#include "engine/scene/game_object.h"

namespace dq {

void Scene::destroyRoots(const std::function<void(GameObject&)>& destroyNow) {
  while (!roots_.empty()) {
    std::vector<Ref<GameObject>> roots(roots_.begin(), roots_.end());
    roots_.clear();
    for (auto& r : roots)
      if (GameObject* o = r.get(); o && o->scene() == this) destroyNow(*o);
  }
}

}  // namespace dq
