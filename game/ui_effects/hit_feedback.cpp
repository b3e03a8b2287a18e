/*
 * Turns hits into short-lived feedback: a marker and a sound for a hit on an enemy, a fading flash
 * for one on the player. The hit methods only record counts, a target and end times; update and
 * onGUI work out from the clock what is still visible. Both effects are also tied to the level
 * running.
 */
#include "game/ui_effects/hit_feedback.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/gui.h"
#include "game/core/manager.h"
#include "toolkit/screen_edge_marker.h"

namespace game {

void HitFeedback::EnemyHit(dq::GameObject* enemy, bool killed) {
  ++enemyHits;
  if (enemy) {
    marked_ = enemy;
    // The position is copied so that the marker still has a place once the enemy object no longer
    // exists.
    markedAt_ = enemy->transform().position();
  }
  markerKill_ = killed;
  // An end time, not a countdown: a further hit restarts the full span and does not add to it.
  markerUntil_ = time().time + double(markerTime);
  if (dq::AudioSource* sound = hitSound.get()) sound->Play();
}

void HitFeedback::PlayerHit() {
  ++playerHits;
  flashUntil_ = time().time + double(flashTime);
}

// Markers show only while the level is played, never over the pause or result panels.
bool HitFeedback::markerShown() const {
  return time().time < markerUntil_ && Manager::Instance()->levelRunning();
}

float HitFeedback::flashAlpha() const {
  // The first test also keeps the division below from a zero flashTime.
  if (flashTime <= 0.0f || !Manager::Instance()->levelRunning()) return 0.0f;
  // Falls evenly from 1 to 0: with a flashTime of 0.4 and 0.1 seconds left, alpha is 0.25.
  return float(std::clamp((flashUntil_ - time().time) / double(flashTime), 0.0, 1.0));
}

void HitFeedback::update() {
  if (dq::CanvasGroup* flash = damageFlash.get()) flash->alpha = flashAlpha();
  // Follows a moving enemy while the reference resolves, then keeps the last position.
  if (dq::GameObject* enemy = marked_.get()) markedAt_ = enemy->transform().position();
}

void HitFeedback::onGUI() {
  if (!markerShown()) return;
  const dq::Camera* cam = dq::Camera::main(world());
  if (!cam) return;
  const glm::ivec2 screen = world().screenSize();
  const glm::vec3 p = cam->worldToScreenPoint(markedAt_, screen);
  if (!dq::kit::isOnScreen(p, screen)) return;
  const float left = float(std::clamp((markerUntil_ - time().time) / double(markerTime), 0.0, 1.0));
  dq::GuiStyle style;
  // On a screen 1080 pixels high a hit gets size 75 and a kill 118; small screens stop at 16.
  style.fontSize = std::max(16, int(float(screen.y) * (markerKill_ ? 0.11f : 0.07f)));
  style.alignment = dq::TextAnchor::MiddleCenter;
  style.color = markerKill_ ? glm::vec4(1.0f, 0.55f, 0.15f, left) : glm::vec4(1.0f, 1.0f, 1.0f, left);
  const float box = float(style.fontSize) * 1.5f;
  // A hit behind a read-out is told by its sound alone.
  const dq::GuiRect at{p.x - box / 2, p.y - box / 2, box, box};
  if (dq::kit::coversAny(at, clear_.get(world(), keepClear))) return;
  dq::Gui::label(world(), at, "\u2715", style);
}

void HitFeedback::reflect(dq::ClassBuilder<HitFeedback>& c) {
  c.name("HitFeedback")
      .base<dq::Component>()
      .field("damageFlash", &HitFeedback::damageFlash)
      .field("hitSound", &HitFeedback::hitSound)
      .field("markerTime", &HitFeedback::markerTime)
      .field("flashTime", &HitFeedback::flashTime)
      .field("keepClear", &HitFeedback::keepClear)
      .field("enemyHits", &HitFeedback::enemyHits)
      .field("playerHits", &HitFeedback::playerHits)
      .property("markerShown", &HitFeedback::markerShown)
      .property("flashAlpha", &HitFeedback::flashAlpha);
}

}  // namespace game
