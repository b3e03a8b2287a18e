#include "engine/ui/focus_navigator.h"

#include <cmath>
#include <limits>

#include "engine/input/controls.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/ui_system.h"

namespace dq {

namespace {

constexpr float kPush = 0.5f;  // an axis beyond this is one step of the focus

// True for the frame in which `value` was pushed past kPush in the direction of `sign`.
bool pushed(float value, float last, float sign) { return value * sign > kPush && last * sign <= kPush; }

}  // namespace

std::vector<FocusNavigator::Target> FocusNavigator::targets(FocusScope** topScope) const {
  std::vector<Target> all;
  if (topScope) *topScope = nullptr;
  UiSystem* ui = world().service<UiSystem>();
  if (!ui) return all;
  // One layout for every test of this frame.
  const std::vector<UiNode> nodes = ui->layout();
  for (const UiNode& n : nodes) {
    auto* b = n.object->getComponent<Button>();
    if (!b || !b->enabled() || !b->isInteractable() || n.frame.degenerate()) continue;
    const glm::vec2 size = n.frame.size();
    if (size.x <= 0 || size.y <= 0) continue;
    const glm::vec2 mid = n.frame.toScreenPoint((n.frame.rectMin + n.frame.rectMax) * 0.5f);
    // Not covered at its middle (a dialog's backdrop covers what lies under it).
    GameObject* hit = UiSystem::hitAmong(nodes, mid);
    if (hit && (hit->isWithin(*n.object) || n.object->isWithin(*hit))) all.push_back({b, mid});
  }
  std::vector<FocusScope*> scopes;
  world().forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return true;
    if (auto* s = o.getComponent<FocusScope>(); s && s->enabled()) scopes.push_back(s);
    return true;
  });
  // The top scope: the last in hierarchy order that holds a reachable button.
  FocusScope* top = nullptr;
  for (auto it = scopes.rbegin(); it != scopes.rend() && !top; ++it)
    for (const Target& t : all)
      if (t.button->gameObject().isWithin((*it)->gameObject())) {
        top = *it;
        break;
      }
  if (topScope) *topScope = top;
  if (top) std::erase_if(all, [&](const Target& t) { return !t.button->gameObject().isWithin(top->gameObject()); });
  return all;
}

std::vector<Button*> FocusNavigator::reachable(FocusScope** topScope) const {
  std::vector<Button*> out;
  for (const Target& t : targets(topScope)) out.push_back(t.button);
  return out;
}

void FocusNavigator::focus(Button* button) {
  focused_ = button;
  if (scope_ && button) scope_->lastFocused = button;
  placeHighlight();
}

void FocusNavigator::placeHighlight() {
  GameObject* h = highlight.get();
  if (!h) return;
  Button* b = focused_.get();
  if (!shown_ || !b) {
    if (h->activeSelf()) h->setActive(false);
    return;
  }
  if (h->parent() != &b->gameObject()) h->setParent(&b->gameObject(), false);
  if (!h->activeSelf()) h->setActive(true);
}

void FocusNavigator::move(const std::vector<Target>& among, float dx, float dy) {
  const Target* from = nullptr;
  for (const Target& t : among)
    if (t.button == focused_.get()) from = &t;
  if (!from) return;
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Target& t : among) {
    if (&t == from) continue;
    const glm::vec2 d = t.middle - from->middle;  // screen pixels, y down
    const float along = d.x * dx + d.y * dy;
    const float across = std::abs(d.x * dy - d.y * dx);
    if (along <= 1.0f) continue;
    // Straight ahead wins over nearer buttons far to the side.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = t.button;
    }
  }
  if (best) focus(best);
}

void FocusNavigator::update() {
  const Controls* controls = world().service<Controls>();
  if (!controls) return;
  FocusScope* top = nullptr;
  const std::vector<Target> candidates = targets(&top);
  // A new top scope (a dialog opened or closed) brings its own focus.
  if (top != scope_.get()) {
    scope_ = top;
    Button* next = nullptr;
    if (top && top->lastFocused) next = top->lastFocused.get();
    else if (top && top->first) next = top->first.get();
    focused_ = nullptr;
    for (const Target& t : candidates)
      if (t.button == next) focused_ = t.button;
  }
  bool stillThere = false;
  for (const Target& t : candidates) stillThere = stillThere || t.button == focused_.get();
  if (!stillThere) focused_ = candidates.empty() ? nullptr : candidates.front().button;

  const float x = controls->axis(horizontalAxis);
  const float y = controls->axis(verticalAxis);
  float dx = 0, dy = 0;
  if (pushed(x, lastX_, 1) || controls->buttonDown("Right")) dx = 1;
  else if (pushed(x, lastX_, -1) || controls->buttonDown("Left")) dx = -1;
  if (pushed(y, lastY_, 1) || controls->buttonDown("Up")) dy = -1;  // screen y runs down
  else if (pushed(y, lastY_, -1) || controls->buttonDown("Down")) dy = 1;
  lastX_ = x;
  lastY_ = y;

  // A control that a shown button takes as its own shortcut is that button's, not the focus's.
  const auto taken = [&](const std::string& name) {
    bool found = false;
    world().forEachObject([&](GameObject& o) {
      auto* b = o.activeInHierarchy() ? o.getComponent<Button>() : nullptr;
      found = b && b->enabled() && b->shortcut == name && b->isInteractable();
      return !found;
    });
    return found;
  };
  bool submit = false;
  for (const std::string& name : submitButtons) submit = submit || (controls->buttonDown(name) && !taken(name));
  const bool back = !cancelButton.empty() && controls->buttonDown(cancelButton) && !taken(cancelButton);

  if (dx != 0 || dy != 0) {
    if (!shown_ && focused_) shown_ = true;  // the first push shows where the focus is
    else move(candidates, dx, dy);
  }
  if (focused_) focus(focused_.get());
  if (back && top && top->cancel) {
    shown_ = true;
    top->cancel->click();
    return;
  }
  if (submit && focused_) {
    shown_ = true;
    placeHighlight();
    focused_->click();
  }
}

void FocusNavigator::onDisable() {
  if (GameObject* h = highlight.get(); h && h->activeSelf()) h->setActive(false);
}

void FocusNavigator::reflect(ClassBuilder<FocusNavigator>& c) {
  c.name("FocusNavigator")
      .base<Component>()
      .field("highlight", &FocusNavigator::highlight)
      .field("submitButtons", &FocusNavigator::submitButtons)
      .field("cancelButton", &FocusNavigator::cancelButton)
      .field("horizontalAxis", &FocusNavigator::horizontalAxis)
      .field("verticalAxis", &FocusNavigator::verticalAxis)
      .property("focused", [](const FocusNavigator& n) { return Ref<Button>(n.focused()); });
}

}  // namespace dq
