#include "game/ui_effects/kelp_sway.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/scene/transform.h"

namespace game {

namespace {

// The current runs mostly along +x with a little +z; plants further along lag behind.
double lagOf(float phasePerMetre, float x, float z) { return phasePerMetre * (x + 0.45 * z); }

// The clock's side of both waves at game time t for angular speed w: sin and cos of w t and of
// 0.63 w t + 1. Every plant of a bed shares the period, so the last answer serves the rest of the
// frame (two of the 268 plants of a level work it out, not all of them).
struct WaveClock {
  double t = -1.0, w = 0.0;
  glm::dvec2 sin{0.0}, cos{1.0};
};

const WaveClock& waveClock(double t, double w) {
  static WaveClock last;
  if (last.t != t || last.w != w) {
    last.t = t;
    last.w = w;
    last.sin = {std::sin(w * t), std::sin(0.63 * w * t + 1.0)};
    last.cos = {std::cos(w * t), std::cos(0.63 * w * t + 1.0)};
  }
  return last;
}

}  // namespace

void KelpSway::start() {
  rest_ = transform().localRotation();
  const glm::vec3 p = transform().position();
  where_ = {p.x, p.z};
  workOutLag();
}

void KelpSway::workOutLag() {
  const double lag = lagOf(phasePerMetre, where_.x, where_.y);
  lagSin_ = {float(std::sin(lag)), float(std::sin(1.3 * lag))};
  lagCos_ = {float(std::cos(lag)), float(std::cos(1.3 * lag))};
  lagPeriod_ = period;
  lagPhasePerMetre_ = phasePerMetre;
}

glm::vec2 KelpSway::lean(double t, float x, float z) const {
  if (period <= 0.0f) return glm::vec2(0.0f);
  const double phase = lagOf(phasePerMetre, x, z);
  const double w = 2.0 * glm::pi<double>() / period;
  return {float(angle * std::sin(w * t - phase)), float(0.6 * angle * std::sin(0.63 * w * t - 1.3 * phase + 1.0))};
}

// Absolute, not accumulated: the pose depends only on the game clock, so it never drifts. The
// same lean as lean(), each wave's sine split as sin(clock - lag) = sin clock cos lag - cos clock
// sin lag, so a frame costs no sine per plant.
void KelpSway::update() {
  if (period <= 0.0f) {
    transform().setLocalRotation(rest_);
    return;
  }
  if (period != lagPeriod_ || phasePerMetre != lagPhasePerMetre_) workOutLag();  // set by a script
  const WaveClock& c = waveClock(time().time, 2.0 * glm::pi<double>() / period);
  const glm::dvec2 wave = c.sin * glm::dvec2(lagCos_) - c.cos * glm::dvec2(lagSin_);
  const glm::vec2 half = glm::radians(glm::vec2(float(angle * wave.x), float(0.6 * angle * wave.y))) * 0.5f;
  // The lean about x, then about z, with no turn about y: the quaternion of the Euler angles
  // (x, 0, z) written out, which saves the sine and cosine of the zero.
  const float cx = std::cos(half.x), sx = std::sin(half.x), cz = std::cos(half.y), sz = std::sin(half.y);
  transform().setLocalRotation(rest_ * glm::quat(cx * cz, sx * cz, sx * sz, cx * sz));
}

void KelpSway::reflect(dq::ClassBuilder<KelpSway>& c) {
  c.name("KelpSway")
      .base<dq::Component>()
      .field("angle", &KelpSway::angle)
      .field("period", &KelpSway::period)
      .field("phasePerMetre", &KelpSway::phasePerMetre);
}

}  // namespace game
