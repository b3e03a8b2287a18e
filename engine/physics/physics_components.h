#pragma once
// Registers the physics components with the class registry so scene files can name them.

namespace dq {

/// Adds Rigidbody, Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and
/// TerrainCollider to ClassRegistry::global(). Safe to call more than once.
void registerPhysicsComponents();

}  // namespace dq
