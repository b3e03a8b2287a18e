#include "toolkit/enemy_flight_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "toolkit/battle_area.h"
#include "toolkit/hierarchy.h"
#include "toolkit/kit_math.h"

namespace dq::kit {

void EnemyFlightAI::start() {
  centre_ = transform().position();
  if (const BattleArea* area = world().findObjectOfType<BattleArea>()) {
    centre_ = area->battleCentre();
    fixedFloor_ = area->fixedFloor();
  }
  if (!launcher) launcher = firstBelow<WeaponLauncher>(gameObject());
  // Each enemy circles its own way round, so a pack does not bunch up. The seed comes from where
  // the car starts, which the level fixes; not from its slot in the object table, which moves
  // whenever any scene or prefab gains or loses a part (a sound, a menu item).
  const glm::vec3 p = transform().position();
  uint32_t seed = 2166136261u;
  for (float v : {p.x, p.y, p.z}) seed = (seed ^ uint32_t(int32_t(std::lround(v * 10.0f)))) * 16777619u;
  random_ = KitRandom(seed * 2654435761u + 17u);
  circleSide_ = random_.unit() < 0.5f ? -1.0f : 1.0f;
  // Spread the pack's looks ahead over the cycle, so no step casts all the rays.
  avoidIn_ = int(seed % uint32_t(std::max(avoidEvery, 1)));
}

bool EnemyFlightAI::lookForObstacle(glm::vec3 here, const GameObject* t) {
  if (--avoidIn_ >= 0) return obstacleAhead_;
  avoidIn_ = std::max(avoidEvery, 1) - 1;
  obstacleAhead_ = false;
  PhysicsWorld* physics = world().service<PhysicsWorld>();
  if (!physics) return false;
  for (const RaycastHit& hit :
       physics->raycastAll(here + glm::vec3(0, 0.5f, 0), transform().forward(), avoidDistance)) {
    GameObject& o = hit.rigidbody ? hit.rigidbody->gameObject() : hit.collider->gameObject();
    if (&o == &gameObject() || &o == t) continue;
    if (fixedFloor_ && hit.normal.y > 0.7f) continue;  // the floor itself
    obstacleAhead_ = true;
    break;
  }
  return obstacleAhead_;
}

bool EnemyFlightAI::targetInFront() const {
  const GameObject* t = target.get();
  if (!t || !t->compareTag(targetTag)) return false;
  // Measured across the ground, so a driving enemy still shoots at a bike flying above it.
  glm::vec3 to = t->transform().position() - transform().position();
  const float distance = glm::length(to);
  glm::vec3 fwd = transform().forward();
  to.y = 0.0f;
  fwd.y = 0.0f;
  return distance <= fireRange && angleBetween(fwd, to) <= fireAngle;
}

glm::vec3 EnemyFlightAI::wantedDirection() {
  const glm::vec3 here = transform().position();
  glm::vec3 fromCentre = here - centre_;
  fromCentre.y = 0.0f;
  glm::vec3 want;
  GameObject* t = target.get();
  if (glm::length(fromCentre) > battleRadius) {
    want = centre_ - here;
  } else if (t) {
    const glm::vec3 to = t->transform().position() - here;
    const float d = glm::length(glm::vec3(to.x, 0.0f, to.z));
    if (attackRuns) {
      if (runningOut_ && d > runOutDistance) runningOut_ = false;
      if (!runningOut_ && d < circleDistance * 0.5f) runningOut_ = true;
      // Out: away from the target and off to its own side, so the turn back is a wide one.
      const glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), to) * circleSide_;
      want = runningOut_ ? side * 0.6f - to : to;
    } else if (d > circleDistance) {
      want = to;
    } else {
      // Circle the target, leaning in a little so the circle does not drift outward.
      const glm::vec3 tangent = glm::cross(glm::vec3(0, 1, 0), to) * circleSide_;
      want = tangent + to * 0.3f;
    }
  } else {
    want = glm::cross(glm::vec3(0, 1, 0), fromCentre) + (centre_ - here) * 0.05f;
  }
  // Across the ground first; then, in the air, climb or sink toward the wanted height.
  want.y = 0.0f;
  if (glm::dot(want, want) < 1e-6f)
    want = glm::vec3(transform().forward().x, 0.0f, transform().forward().z);
  if (glm::dot(want, want) < 1e-6f) want = {0.0f, 0.0f, 1.0f};
  want = glm::normalize(want);
  if (!fixedFloor_) {
    const float height = t ? t->transform().position().y + 2.0f : centre_.y + flyHeight;
    want.y = std::clamp((height - here.y) * 0.15f, -0.8f, 0.8f);
    want = glm::normalize(want);
  }

  // Crude avoidance: something solid ahead that is not the target turns us right (and up in the
  // air).
  if (lookForObstacle(here, t))
    want = glm::normalize(transform().right() * circleSide_ + want * 0.2f +
                          glm::vec3(0, fixedFloor_ ? 0.0f : 0.8f, 0));
  return want;
}

void EnemyFlightAI::fixedUpdate() {
  const float dt = time().deltaTime;
  retargetIn_ -= dt;
  pace_ = engaged ? 1.0f : std::max(0.0f, pace_ - dt / std::max(stopTime, 1e-3f));
  if (!engaged) {
    target = nullptr;
  } else if (GameObject* t = target.get();
             !t || !t->compareTag(targetTag) || !t->activeInHierarchy() || retargetIn_ <= 0.0f) {
    target = world().findWithTag(targetTag);
    retargetIn_ = 1.0f;
  }
  const glm::vec3 want = wantedDirection();
  Transform& tr = transform();
  glm::vec3 fwd = tr.forward();
  if (fixedFloor_) {
    fwd.y = 0.0f;
    if (glm::dot(fwd, fwd) < 1e-6f) fwd = {0, 0, 1};
    fwd = glm::normalize(fwd);
  }
  // A car that has stopped does not turn on the spot.
  const glm::vec3 dir = rotateTowards(fwd, want, glm::radians(turnRate) * pace_ * dt);
  tr.setRotation(lookRotation(dir));

  Rigidbody* rb = gameObject().getComponent<Rigidbody>();
  if (rb && !rb->isKinematic()) {
    glm::vec3 v = dir * speed * pace_;
    if (fixedFloor_) v.y = rb->velocity().y;
    rb->setVelocity(v);
    rb->setAngularVelocity(glm::vec3(0.0f));
  } else if (!rb) {
    tr.setPosition(tr.position() + dir * speed * pace_ * dt);
  }
}

void EnemyFlightAI::update() {
  if (!engaged) return;
  WeaponLauncher* gun = launcher.get();
  if (!gun || !gun->isActiveAndEnabled()) return;
  if (!targetInFront()) return;
  gun->transform().lookAt(target->transform().position());
  gun->shoot();
}

void EnemyFlightAI::reflect(ClassBuilder<EnemyFlightAI>& c) {
  c.name("EnemyFlightAI")
      .base<Component>()
      .field("targetTag", &EnemyFlightAI::targetTag)
      .field("speed", &EnemyFlightAI::speed)
      .field("turnRate", &EnemyFlightAI::turnRate)
      .field("battleRadius", &EnemyFlightAI::battleRadius)
      .field("flyHeight", &EnemyFlightAI::flyHeight)
      .field("circleDistance", &EnemyFlightAI::circleDistance)
      .field("attackRuns", &EnemyFlightAI::attackRuns)
      .field("runOutDistance", &EnemyFlightAI::runOutDistance)
      .property("runningOut", [](const EnemyFlightAI& ai) { return ai.runningOut(); })
      .field("avoidDistance", &EnemyFlightAI::avoidDistance)
      .field("avoidEvery", &EnemyFlightAI::avoidEvery)
      .field("fireAngle", &EnemyFlightAI::fireAngle)
      .field("fireRange", &EnemyFlightAI::fireRange)
      .field("launcher", &EnemyFlightAI::launcher)
      .field("target", &EnemyFlightAI::target)
      .field("engaged", &EnemyFlightAI::engaged)
      .field("stopTime", &EnemyFlightAI::stopTime)
      .property("fixedFloor", &EnemyFlightAI::fixedFloor)
      .property("targetInFront", &EnemyFlightAI::targetInFront);
}

}  // namespace dq::kit
