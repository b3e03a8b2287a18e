// Hit feedback: the player's shots on an enemy show a marker and play the hit sound, hits on the
// player flash the screen edge, and other hits show nothing.
#include "game/ui_effects/hit_feedback.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas_group.h"
#include "tests/game/combat/combat_test_support.h"

namespace game::test {
namespace {

class HitFeedbackTest : public CombatTest {
 protected:
  HitFeedbackTest() {
    // Audio is reached through static calls, so it is reset both here and in the destructor;
    // otherwise a sound left by one test could carry over into the next.
    dq::Audio::reset();
    dq::GameObject& o = world.createGameObject("Feedback");
    sound = o.addComponent<dq::AudioSource>();
    // With this off, a playing source can only mean that a hit started it, which the check for
    // silence before the player's hit relies on.
    sound->playOnAwake = false;
    // The clip lasts several 0.02 s frames, so it is still playing when the test looks one frame
    // after the hit.
    sound->clip = dq::AudioClip::silent("hit_confirm", 0.1f);
    flash = world.createGameObject("Flash", &o).addComponent<dq::CanvasGroup>();
    feedback = o.addComponent<HitFeedback>();
    feedback->hitSound = sound;
    feedback->damageFlash = flash;
  }
  ~HitFeedbackTest() override { dq::Audio::reset(); }

  dq::AudioSource* sound = nullptr;
  dq::CanvasGroup* flash = nullptr;
  HitFeedback* feedback = nullptr;
};

TEST_F(HitFeedbackTest, ThePlayersHitOnAnEnemyShowsTheMarkerAndPlaysTheSound) {
  DamageManager& player = vehicle("Bike", "Player", {0, 0, 0});
  DamageManager& enemy = vehicle("Enemy1", "Enemy", {0, 0, 30});
  DamageManager& traffic = vehicle("Car", "TrafficCar", {10, 0, 30});
  frames(1);
  traffic.ApplyDamage(10, &player.gameObject());
  enemy.ApplyDamage(10, nullptr);
  frames(1);
  EXPECT_EQ(feedback->enemyHits, 0) << "a traffic car, or a hit with no killer, is not the player's hit";
  EXPECT_FALSE(sound->isPlaying());

  enemy.ApplyDamage(10, &player.gameObject());
  frames(1);
  EXPECT_EQ(feedback->enemyHits, 1);
  EXPECT_TRUE(feedback->markerShown());
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_FLOAT_EQ(feedback->flashAlpha(), 0.0f) << "the player was not hit";
  // The cast drops a part frame, so two frames are added to be past the end. A marker time of 0.25
  // s, for example, gives 12.5, cut to 12, plus 2: 14 frames or 0.28 s.
  frames(int(feedback->markerTime / 0.02f) + 2);
  EXPECT_FALSE(feedback->markerShown()) << "the marker fades";

  // The earlier marker has already faded by here, so a marker seen after this hit could only come
  // from the hit made while paused.
  Manager::Instance()->pause = true;
  enemy.ApplyDamage(10, &player.gameObject());
  frames(1);
  EXPECT_FALSE(feedback->markerShown()) << "nothing over the pause panel";
}

TEST_F(HitFeedbackTest, DamageToThePlayerFlashesTheEdgeAndFades) {
  DamageManager& player = vehicle("Bike", "Player", {0, 0, 0}, 500);
  DamageManager& enemy = vehicle("Enemy1", "Enemy", {0, 0, 30});
  frames(1);
  EXPECT_FLOAT_EQ(flash->alpha, 0.0f);
  player.ApplyDamage(20, &enemy.gameObject());
  frames(1);
  EXPECT_EQ(feedback->playerHits, 1);
  // This is a lower bound and not exactly 1, because the flash may already have begun to fade in
  // the frame that shows it.
  EXPECT_GT(flash->alpha, 0.9f);
  EXPECT_EQ(feedback->enemyHits, 0);
  frames(int(feedback->flashTime / 0.02f) + 2);
  EXPECT_FLOAT_EQ(flash->alpha, 0.0f);
  player.ApplyDamage(0, nullptr);
  frames(1);
  // The counter adds up over the test, so staying at 1 means the zero-damage hit was not counted.
  EXPECT_EQ(feedback->playerHits, 1) << "no damage, no flash";
}

}  // namespace
}  // namespace game::test
