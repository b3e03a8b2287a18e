#include "game/ui_effects/kelp_sway.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/scene/transform.h"

namespace game {

void KelpSway::start() {
  rest_ = transform().localRotation();
  const glm::vec3 p = transform().position();
  where_ = {p.x, p.z};
}

glm::vec2 KelpSway::lean(double t, float x, float z) const {
  if (period <= 0.0f) return glm::vec2(0.0f);
  // The current runs mostly along +x with a little +z; plants further along lag behind.
  const double phase = phasePerMetre * (x + 0.45 * z);
  const double w = 2.0 * glm::pi<double>() / period;
  return {float(angle * std::sin(w * t - phase)), float(0.6 * angle * std::sin(0.63 * w * t - 1.3 * phase + 1.0))};
}

// Absolute, not accumulated: the pose depends only on the game clock, so it never drifts.
void KelpSway::update() {
  const glm::vec2 a = glm::radians(lean(time().time, where_.x, where_.y));
  transform().setLocalRotation(rest_ * glm::quat(glm::vec3(a.x, 0.0f, a.y)));
}

void KelpSway::reflect(dq::ClassBuilder<KelpSway>& c) {
  c.name("KelpSway")
      .base<dq::Component>()
      .field("angle", &KelpSway::angle)
      .field("period", &KelpSway::period)
      .field("phasePerMetre", &KelpSway::phasePerMetre);
}

}  // namespace game
