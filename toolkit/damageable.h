#pragma once
// What the kit's projectiles hit: anything that takes damage implements this next to dq::Component.

namespace dq {
class GameObject;
}

namespace dq::kit {

/// A component that keeps hit points (the game's damage manager). Projectiles find it on the
/// object they hit, or above it, with getComponentInParent<Damageable>().
class Damageable {
 public:
  virtual ~Damageable() = default;
  /// Takes `damage` hit points; `killer` is the vehicle held responsible (may be nullptr).
  virtual void applyDamage(int damage, GameObject* killer) = 0;
  /// True once its death has been handled; further damage is ignored.
  virtual bool isDead() const = 0;
};

}  // namespace dq::kit
