#include "engine/physics/physics_components.h"

#include "engine/geometry/ground_probe.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

bool within(const GameObject* o, const GameObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

// The ground under an object (a contact shadow's): the nearest solid surface straight down that
// is not part of the object itself (its body, wheels and bumpers).
std::optional<GroundHit> probeGround(const GameObject& self, glm::vec3 origin, float distance) {
  PhysicsWorld* physics = self.world().service<PhysicsWorld>();
  if (!physics) return std::nullopt;
  for (const RaycastHit& hit : physics->raycastAll(origin, {0, -1, 0}, distance)) {
    if (within(&hit.collider->gameObject(), self)) continue;
    if (hit.rigidbody && within(&hit.rigidbody->gameObject(), self)) continue;
    return GroundHit{hit.point, hit.normal};
  }
  return std::nullopt;
}

}  // namespace

void registerPhysicsComponents() {
  setGroundRay(probeGround);
  ClassRegistry& r = ClassRegistry::global();
  r.add<Rigidbody>();
  r.add<Collider>();
  r.add<BoxCollider>();
  r.add<SphereCollider>();
  r.add<CapsuleCollider>();
  r.add<MeshCollider>();
  r.add<TerrainCollider>();
}

}  // namespace dq
