/*
 * Looks up the child once at start, then on each update sets its active flag from whether the
 * controller's speed is above 0.5.
 */
#include "game/ui_effects/particles_on_off.h"

#include "engine/scene/game_object.h"
#include "toolkit/car_controller.h"

namespace game {

void ParticlesOnOff::start() {
  p = gameObject().find("Particles");
}

void ParticlesOnOff::update() {
  dq::GameObject* particles = p.get();
  if (!driving_) driving_ = gameObject().getComponent<dq::kit::CarController>();
  const dq::kit::CarController* driving = driving_.get();
  // With either one missing, the child keeps its last active state.
  if (!particles || !driving) return;
  particles->setActive(driving->speed > 0.5f);
}

void ParticlesOnOff::reflect(dq::ClassBuilder<ParticlesOnOff>& c) {
  c.name("ParticlesOnOff").base<dq::Component>().field("p", &ParticlesOnOff::p);
}

}  // namespace game
