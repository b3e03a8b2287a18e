/*
 * Runs a button's click from a pointer or a shortcut control. Both paths end in click(), which
 * invokes the onClick bindings first and the code listeners after them.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/input/controls.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_system.h"

namespace dq {

int Button::addListener(std::function<void()> listener) {
  const int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void Button::removeListener(int id) { listeners_.erase(id); }

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::click() {
  if (!isInteractable()) return;
  Ref<Button> self(this);
  // Copies: a call may change the list, or destroy the button.
  const std::vector<CallBinding> calls = onClick;
  const std::string path = gameObject().path();
  World& w = world();
  for (const CallBinding& b : calls) {
    std::string error;
    if (!b.invoke(w, error)) Log::warning("Button '" + path + "': " + error);
  }
  // A binding may have destroyed the button, and listeners_ with it.
  if (!self) return;
  // Copied so that a listener can add or remove listeners while running; one removed during this
  // click still gets its call.
  std::vector<std::function<void()>> fns;
  for (auto& [id, fn] : listeners_) fns.push_back(fn);
  for (auto& fn : fns) fn();
}

void Button::update() {
  if (shortcut.empty()) return;
  const Controls* controls = world().service<Controls>();
  if (!controls || !controls->buttonDown(shortcut) || !isInteractable()) return;
  // A panel that grows in from scale 0 (or a control group hidden by scaling) is not there yet.
  const glm::vec3 s = transform().lossyScale();
  if (s.x == 0.0f || s.y == 0.0f) return;
  if (covered()) return;
  click();
}

// Hit-tests the centre of the button's rectangle. A hit on its own child or parent is no cover,
// nor is a miss; without a UI system or a usable frame the shortcut goes through.
bool Button::covered() {
  UiSystem* ui = world().service<UiSystem>();
  UiFrame f;
  if (!ui || !ui->frameOf(gameObject(), f) || f.degenerate()) return false;
  const GameObject* hit = ui->hitTest(f.toScreenPoint((f.rectMin + f.rectMax) * 0.5f));
  return hit && !hit->isWithin(gameObject()) && !gameObject().isWithin(*hit);
}

void Button::reflect(ClassBuilder<Button>& c) {
  c.name("Button")
      .base<Selectable>()
      .field("onClick", &Button::onClick)
      .field("shortcut", &Button::shortcut);
}

}  // namespace dq
