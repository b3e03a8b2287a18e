#include "toolkit/chase_camera.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "toolkit/kit_math.h"

namespace dq::kit {

void ChaseCamera::onEnable() {
  placed_ = false;
}

GameObject* ChaseCamera::findTarget() {
  if (GameObject* t = target.get(); t && t->activeInHierarchy()) return t;
  if (targetTag.empty()) return nullptr;
  // The tag search walks the scene, so the last find is kept while it stays active and tagged.
  if (GameObject* c = chased_.get(); c && c->activeInHierarchy() && c->tag() == targetTag) return c;
  return world().findWithTag(targetTag);
}

void ChaseCamera::lateUpdate() {
  GameObject* t = findTarget();
  chased_ = t;
  if (!t) return;
  const Transform& tt = t->transform();
  const glm::vec3 at = tt.position();
  if (!isFiniteVec(at)) return;

  glm::vec3 flat = tt.forward();
  flat.y = 0.0f;
  // Pointing straight up or down the target has no heading; the last one is kept.
  if (glm::dot(flat, flat) > 1e-4f) heading_ = glm::normalize(flat);

  // The offset from the target is what lags, not the position: the rig keeps up with a target
  // at any speed and swings round behind it when it turns.
  const glm::vec3 wanted = -heading_ * distance + glm::vec3(0.0f, height, 0.0f);
  const bool jumped = glm::length(at - lastTargetPosition_) > snapDistance;
  lastTargetPosition_ = at;
  if (!placed_ || jumped || !(smoothTime > 0.0f)) {
    offset_ = wanted;
    placed_ = true;
  } else {
    const float dt = time().deltaTime;
    const float k = 1.0f - std::exp(-std::max(dt, 0.0f) / smoothTime);
    offset_ += (wanted - offset_) * k;
  }
  Transform& own = transform();
  own.setPosition(at + offset_);
  own.lookAt(at + glm::vec3(0.0f, lookHeight, 0.0f));
}

void ChaseCamera::reflect(ClassBuilder<ChaseCamera>& c) {
  c.name("ChaseCamera")
      .base<Component>()
      .field("target", &ChaseCamera::target)
      .field("targetTag", &ChaseCamera::targetTag)
      .field("distance", &ChaseCamera::distance)
      .field("height", &ChaseCamera::height)
      .field("lookHeight", &ChaseCamera::lookHeight)
      .field("smoothTime", &ChaseCamera::smoothTime)
      .field("snapDistance", &ChaseCamera::snapDistance)
      .property("chased", [](const ChaseCamera& cam) { return cam.chased_; });
}

}  // namespace dq::kit
