#include "game/combat/damage_manager.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/combat/flight_on_dead.h"
#include "game/level/pt07_game_play.h"
#include "game/ui_effects/hit_feedback.h"

namespace game {

namespace {

// A rotation drawn uniformly from all rotations (Shoemake's three-number method). The draws come
// from the World's stream, so a run with the same seed and input throws the wrecks the same way.
glm::quat randomRotation(dq::RandomStream& random) {
  const float u1 = random.unit(), u2 = random.unit(), u3 = random.unit();
  const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  const float t2 = 6.2831853f * u2, t3 = 6.2831853f * u3;
  return glm::normalize(
      glm::quat(b * std::cos(t3), a * std::sin(t2), a * std::cos(t2), b * std::sin(t3)));
}

}  // namespace

void DamageManager::start() {
  once = false;
  HPmax = HP;
  if (dq::ParticleSystem* fire = OnFireParticle.get()) fire->stop();
}

// The player feels the hits that concern it: its own shots on an enemy, and damage to itself.
void DamageManager::reportHit(int damage, dq::GameObject* killer) {
  if (damage <= 0) return;
  const bool playerShot = gameObject().compareTag("Enemy") && killer && killer->compareTag("Player");
  const bool playerHurt = gameObject().compareTag("Player");
  if (!playerShot && !playerHurt) return;
  // Looked up once: the scene's feedback lives as long as the scene's vehicles.
  if (!feedbackLooked_) {
    feedbackLooked_ = true;
    feedback_ = world().findObjectOfType<HitFeedback>();
  }
  HitFeedback* feedback = feedback_.get();
  if (!feedback) return;
  if (playerShot)
    feedback->EnemyHit(&gameObject(), HP - damage <= 0);
  else
    feedback->PlayerHit();
}

void DamageManager::ApplyDamage(int damage, dq::GameObject* killer) {
  if (once) return;
  reportHit(damage, killer);
  if (!HitSound.empty())
    if (const auto& clip = HitSound[world().random().index(HitSound.size())])
      dq::AudioSource::playClipAtPoint(world(), clip, transform().position());
  HP -= damage;
  // The half is taken in floating point and truncated: HPmax 75 burns below 37.
  if (dq::ParticleSystem* fire = OnFireParticle.get(); fire && HP < int(float(HPmax) / 2.0f))
    fire->play();
  if (HP > 0) return;

  once = true;
  dq::Ref<dq::GameObject> self(&gameObject());
  if (auto* death = gameObject().getComponent<FlightOnDead>()) death->OnDead(killer);
  if (!self) return;
  if (gameObject().compareTag("Player")) {
    gameObject().setTag("Untagged");
    if (PT07GamePlay* level = PT07GamePlay::gamePlayScript.get()) level->GameOver();
  } else if (gameObject().compareTag("Enemy")) {
    gameObject().setTag("Untagged");
  }
  if (self) deathStep();
}

void DamageManager::deathStep() {
  dq::GameObject& vehicle = gameObject();
  if (Effect) {
    const dq::Transform& t = vehicle.transform();
    dq::GameObject* wreck = Effect->instantiate(world(), t.position(), t.rotation());
    auto* own = vehicle.getComponent<dq::Rigidbody>();
    auto* copy = wreck ? wreck->getComponent<dq::Rigidbody>() : nullptr;
    if (own && copy) {
      copy->setVelocity(own->velocity());
      dq::RandomStream& random = world().random();
      const int strength = random.rangeInt(100, 1999);
      copy->addTorque(dq::Transform::toEuler(randomRotation(random)) * float(strength),
                      dq::ForceMode::Force);
    }
  }
  if (vehicle.compareTag("TrafficCar")) {
    vehicle.setActive(false);
  } else {
    // Out of the physics at once, so the wreck placed inside it is not thrown out by it during
    // the rest of this frame.
    for (dq::Collider* c : vehicle.getComponentsInChildren<dq::Collider>(true))
      c->setEnabled(false);
    world().destroy(vehicle);
  }
}

void DamageManager::reflect(dq::ClassBuilder<DamageManager>& c) {
  c.name("DamageManager")
      .base<dq::Component>()
      .field("HitSound", &DamageManager::HitSound)
      .field("Effect", &DamageManager::Effect)
      .field("HP", &DamageManager::HP)
      .field("HPmax", &DamageManager::HPmax)
      .field("OnFireParticle", &DamageManager::OnFireParticle)
      .field("once", &DamageManager::once)
      .method("ApplyDamage", &DamageManager::ApplyDamage);
}

}  // namespace game
