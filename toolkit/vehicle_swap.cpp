/*
 * Keeps one vehicle of a list active and hands control from one to the next. Swap() copies place
 * and heading to the next vehicle while the old one is still current, then show() changes the
 * index and brings the active flags, control groups, radar and speed display into line with it.
 */
#include "toolkit/vehicle_swap.h"

#include <cmath>

#include "engine/input/controls.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace dq::kit {

GameObject* VehicleSwap::currentVehicle() const {
  return current >= 0 && current < int(vehicles.size()) ? vehicles[size_t(current)].get() : nullptr;
}

void VehicleSwap::show(int index) {
  // Set first, because currentVehicle() below reads it for the radar and the speed display.
  current = index;
  for (size_t i = 0; i < vehicles.size(); ++i)
    if (GameObject* v = vehicles[i].get()) v->setActive(int(i) == index);
  // An index past the end of a shorter list hides every group.
  for (size_t i = 0; i < controlGroups.size(); ++i)
    if (GameObject* g = controlGroups[i].get()) g->setActive(int(i) == index);
  if (RadarMap* r = radar.get()) r->setTarget(currentVehicle());
  if (HeadsUpDisplay* h = hud.get()) h->speedSource = currentVehicle();
}

void VehicleSwap::start() {
  if (vehicles.empty()) return;
  show(current >= 0 && current < int(vehicles.size()) ? current : 0);
}

void VehicleSwap::Swap() {
  if (vehicles.size() < 2) return;
  GameObject* from = currentVehicle();
  // Wraps round: with three vehicles, 2 is followed by 0.
  const int next = (current + 1) % int(vehicles.size());
  if (GameObject* to = vehicles[size_t(next)].get(); to && from) {
    glm::vec3 at = from->transform().position();
    // With the defaults, a height of 4 becomes 10, while 12 stays as it is.
    if (next != 0 && at.y < raiseBelow) at.y += raise;
    const glm::vec3 f = from->transform().forward();
    to->transform().setPosition(at);
    // Only the heading is kept, so pitch and roll are dropped: forward (1, 0, 0) gives 90 degrees.
    to->transform().setRotation(
        Transform::fromEuler({0.0f, glm::degrees(std::atan2(f.x, f.z)), 0.0f}));
    if (auto* rb = to->getComponent<Rigidbody>()) {
      rb->setVelocity(glm::vec3(0.0f));
      rb->setAngularVelocity(glm::vec3(0.0f));
    }
  }
  // Runs even when either vehicle is gone; only the placing is skipped then.
  show(next);
}

void VehicleSwap::update() {
  const Controls* controls = world().service<Controls>();
  if (controls && controls->buttonDown(buttonName)) Swap();
}

void VehicleSwap::reflect(ClassBuilder<VehicleSwap>& c) {
  c.name("VehicleSwap")
      .base<Component>()
      .field("vehicles", &VehicleSwap::vehicles)
      .field("controlGroups", &VehicleSwap::controlGroups)
      .field("radar", &VehicleSwap::radar)
      .field("hud", &VehicleSwap::hud)
      .field("buttonName", &VehicleSwap::buttonName)
      .field("raise", &VehicleSwap::raise)
      .field("raiseBelow", &VehicleSwap::raiseBelow)
      .field("current", &VehicleSwap::current)
      .method("Swap", &VehicleSwap::Swap);
}

}  // namespace dq::kit
