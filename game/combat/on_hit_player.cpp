#include "game/combat/on_hit_player.h"

#include <random>

#include "engine/audio/audio_source.h"
#include "engine/physics/collision.h"
#include "engine/scene/game_object.h"
#include "game/combat/damage_manager.h"
#include "game/core/manager.h"

namespace game {

void OnHitPlayer::onCollisionEnter(const dq::Collision& collision) {
  dq::GameObject* other = collision.gameObject;
  if (!other || !other->compareTag("Player")) return;
  if (Manager::Instance()->levelEnded()) return;
  if (!SoundOnHit.empty()) {
    static std::mt19937 pick(7u);
    const auto& clip =
        SoundOnHit[size_t(std::uniform_int_distribution<int>(0, int(SoundOnHit.size()) - 1)(pick))];
    if (clip) dq::AudioSource::playClipAtPoint(clip, transform().position());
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
