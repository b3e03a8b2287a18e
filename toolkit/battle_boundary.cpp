#include "toolkit/battle_boundary.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "toolkit/hierarchy.h"
#include "toolkit/kit_math.h"

namespace dq::kit {

void BattleBoundary::fixedUpdate() {
  GameObject* t = followedObject(world(), target, targetTag, chased_);
  chased_ = t;
  warned_ = false;
  if (!t || !(radius > 0.0f)) return;
  Transform& tt = t->transform();
  const glm::vec3 centre = transform().position();
  glm::vec3 out = tt.position() - centre;
  out.y = 0.0f;
  distance_ = glm::length(out);
  if (!isFiniteVec(out)) return;
  // The circle's band, then the world edge's: whichever the vehicle is further into holds it.
  float width = std::clamp(warnWidth, 0.01f, radius);
  float into = distance_ - (radius - width);  // metres into the band
  if (distance_ > 1e-3f) out /= distance_;
  else into = -1.0f;
  if (edgeMax.x > edgeMin.x && edgeMax.y > edgeMin.y) {
    const float ew = std::max(edgeWidth, 0.01f);
    const glm::vec3 p = tt.position();
    const struct { float into; glm::vec3 out; } sides[] = {
        {p.x - (edgeMax.x - ew), {1, 0, 0}}, {(edgeMin.x + ew) - p.x, {-1, 0, 0}},
        {p.z - (edgeMax.y - ew), {0, 0, 1}}, {(edgeMin.y + ew) - p.z, {0, 0, -1}}};
    for (const auto& side : sides)
      if (side.into / ew > into / width) {
        into = side.into;
        width = ew;
        out = side.out;
      }
  }
  if (into < 0.0f) return;
  warned_ = true;
  auto* rb = t->getComponent<Rigidbody>();
  if (rb && rb->isKinematic()) return;  // held by something else (parked, riding a lift)
  const float share = std::min(1.0f, into / width);  // 0 where the band begins, 1 at the edge
  const float beyond = into - width;                  // metres past the edge
  const float dt = time().deltaTime;

  // Turn the heading toward the centre about the vertical, so the driver or pilot comes back
  // round rather than sliding along the edge.
  glm::vec3 fwd = tt.forward();
  fwd.y = 0.0f;
  if (glm::dot(fwd, fwd) > 1e-6f) {
    fwd = glm::normalize(fwd);
    const glm::vec3 in = -out;
    // Degrees from the heading to the centre, positive when the centre lies to the right (a
    // positive turn about the vertical turns right); the shorter way, never past it.
    const float toCentre = glm::degrees(std::atan2(glm::cross(fwd, in).y, glm::dot(fwd, in)));
    // The full turn rate comes within the band's first quarter: a slower turn would let a fast
    // vehicle circle along the edge as fast as the turn brings it round.
    const float step = std::min(std::fabs(toCentre), turnRate * std::min(1.0f, 4.0f * share) * dt);
    if (std::fabs(toCentre) > 1.0f) tt.rotate({0.0f, toCentre > 0.0f ? step : -step, 0.0f}, false);
  }

  if (!rb) {
    if (beyond > 0.0f) tt.setPosition(tt.position() - out * beyond);
    return;
  }
  const glm::vec3 v = rb->velocity();
  const float outward = glm::dot(v, out);
  float allowed = outward * (1.0f - share);
  if (beyond > 0.0f) allowed = -returnSpeed * std::min(1.0f, beyond / 10.0f);
  if (outward > allowed) rb->setVelocity(v + out * (allowed - outward));
}

void BattleBoundary::update() {
  GameObject* w = warning.get();
  if (!w) return;
  if (!warned_) {
    blinkClock_ = 0.0f;
    if (w->activeSelf()) w->setActive(false);
    return;
  }
  const float period = blinkPeriod > 0.0f ? blinkPeriod : 1.0f;
  blinkClock_ = std::fmod(blinkClock_ + time().unscaledDeltaTime, period);
  const bool on = blinkClock_ < period * (2.0f / 3.0f);
  if (w->activeSelf() != on) w->setActive(on);
}

void BattleBoundary::onDisable() {
  warned_ = false;
  if (GameObject* w = warning.get(); w && w->activeSelf()) w->setActive(false);
}

void BattleBoundary::reflect(ClassBuilder<BattleBoundary>& c) {
  c.name("BattleBoundary")
      .base<Component>()
      .field("target", &BattleBoundary::target)
      .field("targetTag", &BattleBoundary::targetTag)
      .field("radius", &BattleBoundary::radius)
      .field("warnWidth", &BattleBoundary::warnWidth)
      .field("turnRate", &BattleBoundary::turnRate)
      .field("returnSpeed", &BattleBoundary::returnSpeed)
      .field("edgeMin", &BattleBoundary::edgeMin)
      .field("edgeMax", &BattleBoundary::edgeMax)
      .field("edgeWidth", &BattleBoundary::edgeWidth)
      .field("warning", &BattleBoundary::warning)
      .field("blinkPeriod", &BattleBoundary::blinkPeriod)
      .property("warned", &BattleBoundary::warned)
      .property("distance", &BattleBoundary::distance);
}

}  // namespace dq::kit
