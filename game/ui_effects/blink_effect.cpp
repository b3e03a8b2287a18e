/*
 * Two callbacks each set the mesh renderer and schedule the other after half a second, so the
 * single call in start keeps a one-second cycle going.
 */
#include "game/ui_effects/blink_effect.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace game {

void BlinkEffect::start() { MeshOn(); }

void BlinkEffect::show(bool on) {
  if (auto* mesh = gameObject().getComponent<dq::MeshRenderer>()) mesh->setEnabled(on);
}

void BlinkEffect::MeshOn() {
  show(true);
  invoke("MeshOff", 0.5f);
}

void BlinkEffect::MeshOff() {
  show(false);
  invoke("MeshOn", 0.5f);
}

void BlinkEffect::reflect(dq::ClassBuilder<BlinkEffect>& c) {
  // The registered names match the strings given to invoke.
  c.name("BlinkEffect").base<dq::Component>().method("MeshOn", &BlinkEffect::MeshOn).method("MeshOff", &BlinkEffect::MeshOff);
}

}  // namespace game
