#pragma once
// On an enemy vehicle: ramming the player's vehicle costs it hit points, once per collision.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class OnHitPlayer : public dq::Component {
 public:
  int Damage = 100;  ///< damage dealt per collision with the player
  std::vector<std::shared_ptr<dq::AudioClip>> SoundOnHit;  ///< one is played at each such collision

  /// A collision that begins with an object tagged "Player" plays a sound and damages it, with
  /// that object itself named as the killer; once the level is won or lost, nothing.
  void onCollisionEnter(const dq::Collision& collision) override;

  static void reflect(dq::ClassBuilder<OnHitPlayer>& c);
};

}  // namespace game
