/*
 * Flies a projectile and carries out its hit. launch sets the velocity, fixedUpdate steers and
 * moves it, and a ray, a contact report or the end of its lifetime leads to act. act runs once,
 * deals direct damage and passes on to hitStep, which handles effect, blast and trail and then
 * removes the object.
 */
#include "toolkit/projectile.h"

#include <cmath>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "toolkit/damageable.h"
#include "toolkit/kit_math.h"
#include "toolkit/timed_destroy.h"

namespace dq::kit {

namespace {

// A contact names the body: the rigidbody's object when the collider belongs to one.
GameObject& bodyObject(Collider& c) {
  Rigidbody* rb = c.attachedRigidbody();
  return rb ? rb->gameObject() : c.gameObject();
}

}  // namespace

void Projectile::launch(glm::vec3 direction, glm::vec3 carrierVelocity) {
  launched_ = true;
  // A zero direction falls back to the object's own forward axis. The carrier's velocity is added
  // after scaling, so the real speed can differ from `speed`.
  velocity =
      (glm::dot(direction, direction) > 0.0f ? glm::normalize(direction) : transform().forward()) *
          speed +
      carrierVelocity;
  if (auto* rb = gameObject().getComponent<Rigidbody>(); rb && !rb->isKinematic())
    rb->setVelocity(velocity);
}

// A projectile with neither tag acts on no contact; its lifetime still runs out.
bool Projectile::actsOn(const GameObject& hit) const {
  if (gameObject().compareTag("Bullet")) return !hit.compareTag("Player");
  if (gameObject().compareTag("EnemyBullet")) return !hit.compareTag("Enemy");
  return false;
}

void Projectile::start() {
  // A launcher may already have called launch; firing again here would drop its direction and
  // carrier velocity.
  if (!launched_) launch(transform().forward());
}

// Turns the velocity without changing its length. At 180 degrees per second and a step of 0.02 s
// it bends by at most 3.6 degrees.
void Projectile::steer(float dt) {
  GameObject* t = target.get();
  if (!t || !t->activeInHierarchy()) return;
  const float s = glm::length(velocity);
  if (s < 1e-4f) return;
  const glm::vec3 to = t->transform().position() - transform().position();
  if (glm::dot(to, to) < 1e-8f) return;
  const glm::vec3 dir =
      rotateTowards(velocity / s, glm::normalize(to), glm::radians(turnRate) * dt);
  velocity = dir * s;
}

void Projectile::fixedUpdate() {
  if (acted_) return;
  const float dt = time().deltaTime;
  steer(dt);
  Rigidbody* rb = gameObject().getComponent<Rigidbody>();
  if (rb && !rb->isKinematic()) {
    // While a target is set, the steered velocity overrides the body's. Otherwise the body leads
    // and `velocity` copies it, so gravity and bounces are kept.
    if (target)
      rb->setVelocity(velocity);
    else
      velocity = rb->velocity();
  } else {
    const glm::vec3 from = transform().position();
    const glm::vec3 path = velocity * dt;
    const float length = glm::length(path);
    PhysicsWorld* physics = world().service<PhysicsWorld>();
    // A timer projectile casts no ray and flies on through whatever is in its way.
    if (actOnContact && physics && length > 0.0f) {
      // The ray reaches a little behind and beyond this step's path: a surface exactly where a
      // step ends is then still seen, by this step or, from inside, by the next.
      constexpr float kSkin = 0.01f;
      // At 80 m/s and a step of 0.02 s the path is 1.6 m and the ray 1.62 m.
      const glm::vec3 dir = path / length;
      for (const RaycastHit& hit :
           physics->raycastAll(from - dir * kSkin, path, length + 2.0f * kSkin)) {
        GameObject& o = bodyObject(*hit.collider);
        // Skipping a hit does not end the search, so something behind a friendly object can still
        // be struck in this step.
        if (o.isWithin(gameObject()) || o.isPendingDestroy() || !actsOn(o)) continue;
        // Moved first because hitStep places the effect and the blast at the transform's position.
        transform().setPosition(hit.point);
        act(&o);
        return;
      }
    }
    transform().setPosition(from + path);
    if (length > 0.0f) transform().setRotation(lookRotation(path));
  }
  age_ += dt;
  // Running out of time removes a contact projectile without effect or damage, while a timer one
  // bursts with no direct victim.
  if (age_ >= lifetime) {
    if (actOnContact)
      world().destroy(gameObject());
    else
      act(nullptr);
  }
}

void Projectile::onCollisionEnter(const Collision& collision) {
  if (!actOnContact || acted_ || !collision.gameObject) return;
  if (actsOn(*collision.gameObject)) act(collision.gameObject);
}

void Projectile::onTriggerEnter(Collider& other) {
  // Zones are triggers too; only a trigger collider of our own meeting a solid body is a hit.
  if (!actOnContact || acted_ || other.isTrigger()) return;
  GameObject& o = bodyObject(other);
  if (!o.isWithin(gameObject()) && actsOn(o)) act(&o);
}

void Projectile::act(GameObject* hit) {
  if (acted_) return;
  // Set before any damage is dealt, so a contact that follows from it cannot make the projectile
  // act twice.
  acted_ = true;
  // An explosive one skips direct damage, since the blast in hitStep would otherwise hurt the
  // struck object a second time.
  if (!explosive && hit)
    if (auto* d = hit->getComponentInParent<Damageable>()) d->applyDamage(damage, owner.get());
  hitStep();
}

void Projectile::hitStep() {
  const glm::vec3 at = transform().position();
  if (hitEffect)
    if (GameObject* fx = hitEffect->instantiate(world(), at, transform().rotation()))
      destroyAfter(*fx, hitEffectLifetime);
  if (explosive) {
    if (PhysicsWorld* physics = world().service<PhysicsWorld>()) {
      // Gather first: damage may deactivate or destroy what the query returned.
      std::vector<Ref<Component>> victims;
      for (Collider* c : physics->overlapSphere(at, explosionRadius)) {
        auto* d = bodyObject(*c).getComponentInParent<Damageable>();
        auto* component = dynamic_cast<Component*>(d);
        if (!component) continue;
        bool seen = false;
        // A vehicle with three colliders in the radius turns up three times but must lose hit
        // points once.
        for (auto& v : victims) seen = seen || v.get() == component;
        if (!seen) victims.emplace_back(component);
      }
      // An earlier victim's damage may have removed this one; its reference then yields null, the
      // cast gives null and it is skipped.
      for (auto& v : victims)
        if (auto* d = dynamic_cast<Damageable*>(v.get())) d->applyDamage(damage, owner.get());
      physics->explode(at, explosionRadius, explosionForce, 3.0f);
    }
  }
  if (GameObject* t = trail.get()) {
    // Detached before the projectile is destroyed, or the trail would go with it. Its particle
    // systems are stopped and the object stays for trailDelay seconds.
    t->setParent(nullptr, true);
    for (ParticleSystem* ps : t->getComponentsInChildren<ParticleSystem>(true)) ps->stop();
    destroyAfter(*t, trailDelay);
  }
  world().destroy(gameObject());
}

void Projectile::reflect(ClassBuilder<Projectile>& c) {
  c.name("Projectile")
      .base<Component>()
      .field("owner", &Projectile::owner)
      .field("damage", &Projectile::damage)
      .field("explosive", &Projectile::explosive)
      .field("explosionRadius", &Projectile::explosionRadius)
      .field("explosionForce", &Projectile::explosionForce)
      .field("hitEffect", &Projectile::hitEffect)
      .field("hitEffectLifetime", &Projectile::hitEffectLifetime)
      .field("trail", &Projectile::trail)
      .field("trailDelay", &Projectile::trailDelay)
      .field("speed", &Projectile::speed)
      .field("lifetime", &Projectile::lifetime)
      .field("actOnContact", &Projectile::actOnContact)
      .field("target", &Projectile::target)
      .field("turnRate", &Projectile::turnRate)
      .field("velocity", &Projectile::velocity);
}

}  // namespace dq::kit
