#pragma once
// Hit points of a destructible vehicle (the player's bikes and the enemies alike): hit sounds,
// fire once badly damaged, and the death: the death component, game over for the player, a
// wreck left behind, the vehicle removed.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/content/prefab.h"
#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "toolkit/damageable.h"

namespace game {

class HitFeedback;

class DamageManager : public dq::Component, public dq::kit::Damageable {
 public:
  std::vector<std::shared_ptr<dq::AudioClip>> HitSound;  ///< one of them is played at each hit
  std::shared_ptr<dq::Prefab> Effect;                    ///< the wreck left at death; may be none
  int HP = 100;   ///< current hit points (the level sets them for the player's bikes)
  int HPmax = 0;  ///< hit points when the component first ran
  dq::Ref<dq::ParticleSystem> OnFireParticle;  ///< fire and smoke below half of HPmax; may be none
  bool once = false;  ///< the death has been handled; no further damage is taken

  void start() override;
  /// Takes `damage` hit points (negative heals, uncapped); `killer` is the vehicle held
  /// responsible (may be nullptr). Ignored once the death was handled.
  void ApplyDamage(int damage, dq::GameObject* killer);

  void applyDamage(int damage, dq::GameObject* killer) override { ApplyDamage(damage, killer); }
  bool isDead() const override { return once; }

  static void reflect(dq::ClassBuilder<DamageManager>& c);

 private:
  void deathStep();
  void reportHit(int damage, dq::GameObject* killer);
  dq::Ref<HitFeedback> feedback_;  // where the player's hits are reported; none: nowhere
  bool feedbackLooked_ = false;
};

}  // namespace game
