/*
 * Damage needs three things: the Player tag, a level still running and a DamageManager on the
 * struck object; the sound needs only the first two.
 */
#include "game/combat/on_hit_player.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collision.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/combat/damage_manager.h"
#include "game/core/manager.h"

namespace game {

void OnHitPlayer::onCollisionEnter(const dq::Collision& collision) {
  dq::GameObject* other = collision.gameObject;
  if (!other || !other->compareTag("Player")) return;
  if (Manager::Instance()->levelEnded()) return;
  // An empty list has no valid index to draw, so it is ruled out first; a null entry drawn just
  // stays silent.
  if (!SoundOnHit.empty()) {
    const auto& clip = SoundOnHit[world().random().index(SoundOnHit.size())];
    if (clip) dq::AudioSource::playClipAtPoint(world(), clip, transform().position());
  }
  if (auto* health = other->getComponent<DamageManager>()) health->ApplyDamage(Damage, other);
}

void OnHitPlayer::reflect(dq::ClassBuilder<OnHitPlayer>& c) {
  c.name("OnHitPlayer")
      .base<dq::Component>()
      .field("Damage", &OnHitPlayer::Damage)
      .field("SoundOnHit", &OnHitPlayer::SoundOnHit);
}

}  // namespace game
