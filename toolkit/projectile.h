#pragma once
// What a launcher fires: a bullet or rocket that flies, may chase a target, and damages what it
// hits according to its tag.

#include <glm/vec3.hpp>
#include <memory>

#include "engine/content/prefab.h"
#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {

/// On the projectile prefab's root. Without a Rigidbody of its own it flies itself: every physics
/// step it casts a ray along its path and acts on the first solid collider it may act on (so fast
/// rounds never pass through thin things); with a dynamic Rigidbody the physics moves it and
/// collision reports make it act.
///
/// Tag rules: a projectile tagged "Bullet" acts on anything not tagged "Player"; one tagged
/// "EnemyBullet" acts on anything not tagged "Enemy"; other contacts pass through. Acting: a plain
/// projectile damages the Damageable it hit; then the hit step shows the hit effect, an explosive
/// one damages every Damageable within its radius and pushes every rigid body there away (upward
/// modifier 3), the trail is left behind to fade, and the projectile is removed.
class Projectile : public Component {
 public:
  Ref<GameObject> owner;   ///< the shooter's vehicle, named as the killer; set by the launcher
  int damage = 20;         ///< hit points taken from what it hits
  bool explosive = false;  ///< damages and pushes everything within explosionRadius
  float explosionRadius = 6.0f;  ///< metres
  float explosionForce =
      2.0e5f;  ///< N over one physics step at the centre, falling to 0 at the radius
  std::shared_ptr<Prefab> hitEffect;  ///< shown where it acts, may be none
  float hitEffectLifetime = 2.0f;     ///< seconds before the hit effect is removed
  Ref<GameObject> trail;              ///< a child left behind on impact, may be none
  float trailDelay = 1.0f;            ///< seconds the left-behind trail lingers
  float speed = 80.0f;                ///< m/s when fired
  float lifetime = 4.0f;              ///< seconds before it is removed unhit
  bool actOnContact = true;  ///< false: ignores contacts and acts when its lifetime runs out
  Ref<GameObject> target;    ///< chased while set (a homing launcher's lock)
  float turnRate = 180.0f;   ///< degrees per second it turns toward the target
  glm::vec3 velocity{0.0f};  ///< m/s; set from `speed` and the aim when fired

  /// Sends it off along `direction` (unit) at `speed`, plus `carrierVelocity`.
  void launch(glm::vec3 direction, glm::vec3 carrierVelocity = glm::vec3(0.0f));
  /// True when this projectile acts on a contact with `hit` (the tag rules above).
  bool actsOn(const GameObject& hit) const;
  /// Acts on `hit` (may be nullptr for a timer burst): damage, hit step, removal. Once only.
  void act(GameObject* hit);
  bool hasActed() const { return acted_; }

  void start() override;
  void fixedUpdate() override;
  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;

  static void reflect(ClassBuilder<Projectile>& c);

 private:
  void steer(float dt);
  void hitStep();
  float age_ = 0.0f;
  bool acted_ = false;
  bool launched_ = false;
};

}  // namespace dq::kit
