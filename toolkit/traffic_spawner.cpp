/*
 * Recycles a fixed set of cars around a moving object, moving strays without creating or
 * destroying any. A timer in update() paces the checks; each active car too far away goes to
 * relocate(), which probes the floor with downward rays and either moves the car or leaves it for
 * a later check. Without a PhysicsWorld service no car moves.
 */
#include "toolkit/traffic_spawner.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "toolkit/kit_math.h"

namespace dq::kit {

void TrafficSpawner::start() {
  sinceCheck_ = checkInterval;  // the first check comes at once
}

void TrafficSpawner::update() {
  sinceCheck_ += time().deltaTime;
  if (sinceCheck_ < checkInterval) return;
  sinceCheck_ = 0.0f;
  const glm::vec3 centre = transform().position();
  for (const Ref<GameObject>& ref : cars) {
    GameObject* car = ref.get();
    if (!car || !car->activeInHierarchy()) continue;
    glm::vec3 away = car->transform().position() - centre;
    // Height is dropped, so a car far below a high centre can still count as near.
    away.y = 0.0f;
    if (glm::length(away) > keepRadius) relocate(*car);
  }
}

bool TrafficSpawner::relocate(GameObject& car) {
  PhysicsWorld* physics = world().service<PhysicsWorld>();
  if (!physics) return false;
  glm::vec3 ahead = transform().forward();
  ahead.y = 0.0f;
  // Looking straight up or down leaves no flat direction to normalize, so world +Z stands in.
  ahead = glm::dot(ahead, ahead) > 1e-6f ? glm::normalize(ahead) : glm::vec3(0.0f, 0.0f, 1.0f);
  // A quarter turn about the vertical: ahead (0, 0, 1) gives side (1, 0, 0).
  const glm::vec3 side(ahead.z, 0.0f, -ahead.x);
  const glm::vec3 centre = transform().position();
  for (int attempt = 0; attempt < 4; ++attempt) {
    const float along = spawnDistance * (attempt < 3 ? 1.0f : -1.0f);  // last try: behind
    const glm::vec3 spot = centre + ahead * along + side * random_.range(-spread, spread);
    if (!isFiniteVec(spot)) return false;
    // Starting 60 m up with a length of 200, the ray reaches 140 m below the centre's height.
    auto hit = physics->raycast(spot + glm::vec3(0.0f, 60.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 200.0f);
    // A surface that has a rigidbody can itself move, so it does not count as floor.
    if (!hit || hit->point.y > maxFloorHeight || hit->rigidbody) continue;
    car.transform().setPosition(hit->point + glm::vec3(0.0f, dropHeight, 0.0f));
    car.transform().setEulerAngles({0.0f, random_.range(0.0f, 360.0f), 0.0f});
    if (auto* rb = car.getComponent<Rigidbody>()) {
      // Otherwise the car would carry its old motion to the new place.
      rb->setVelocity(glm::vec3(0.0f));
      rb->setAngularVelocity(glm::vec3(0.0f));
    }
    ++moved_;
    return true;
  }
  return false;
}

void TrafficSpawner::reflect(ClassBuilder<TrafficSpawner>& c) {
  c.name("TrafficSpawner")
      .base<Component>()
      .field("cars", &TrafficSpawner::cars)
      .field("keepRadius", &TrafficSpawner::keepRadius)
      .field("spawnDistance", &TrafficSpawner::spawnDistance)
      .field("spread", &TrafficSpawner::spread)
      .field("maxFloorHeight", &TrafficSpawner::maxFloorHeight)
      .field("dropHeight", &TrafficSpawner::dropHeight)
      .field("checkInterval", &TrafficSpawner::checkInterval)
      .property("moved", &TrafficSpawner::moved);
}

}  // namespace dq::kit
