/*
 * Finds the glowing materials once at start, then rescales their emission every late step from a
 * single eased level. Each nozzle remembers its starting emission, so scaling begins from that
 * value and never compounds over frames.
 */
#include "toolkit/thruster_glow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "toolkit/hierarchy.h"

namespace dq::kit {

namespace {
bool glows(const glm::vec4& emission) {
  return emission.r > 0.0f || emission.g > 0.0f || emission.b > 0.0f;
}
}  // namespace

void ThrusterGlow::start() {
  if (!flight) flight = gameObject().getComponentInParent<FlightController>();
  GameObject& root = thrusters ? *thrusters : gameObject();
  nozzles_.clear();
  for (MeshRenderer* r : componentsBelow<MeshRenderer>(root)) {
    for (size_t i = 0; i < r->sharedMaterials().size(); ++i) {
      const auto& shared = r->sharedMaterials()[i];
      // Tested on the shared material first, so a renderer's own copy is requested only for slots
      // that glow.
      if (!shared || !glows(shared->getColor("_EmissionColor"))) continue;
      std::shared_ptr<Material> own = r->material(i);
      nozzles_.push_back({own, own->getColor("_EmissionColor")});
    }
  }
  // Begins at the idle level rather than easing up from black.
  level_ = std::clamp(idle, 0.0f, 1.0f);
  apply();
}

void ThrusterGlow::lateUpdate() {
  const float throttle = flight ? std::clamp(flight->throttle(), 0.0f, 1.0f) : 0.0f;
  // With idle 0.3 and throttle 0.5 this is 0.15 + 0.5 = 0.65.
  const float target = std::clamp(idle, 0.0f, 1.0f) * (1.0f - throttle) + throttle;
  const float dt = time().deltaTime;
  // Exponential easing gives the same curve at any frame rate and cannot overshoot. At response 6
  // and a step of 1/60 s it closes about 9.5% of the gap.
  if (dt > 0.0f) level_ += (target - level_) * (1.0f - std::exp(-std::max(response, 0.0f) * dt));
  apply();
}

void ThrusterGlow::apply() {
  for (Nozzle& n : nozzles_) {
    n.material->setColor("_EmissionColor", glm::vec4(glm::vec3(n.full) * level_, n.full.a));
  }
}

void ThrusterGlow::reflect(ClassBuilder<ThrusterGlow>& c) {
  c.name("ThrusterGlow")
      .base<Component>()
      .field("thrusters", &ThrusterGlow::thrusters)
      .field("flight", &ThrusterGlow::flight)
      .field("idle", &ThrusterGlow::idle)
      .field("response", &ThrusterGlow::response);
}

}  // namespace dq::kit
