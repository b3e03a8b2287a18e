/*
 * Forwards each pointer event to the matching handlers on the target object. All six event methods
 * go through one template, which picks the components by handler interface and makes the call.
 */
#include "engine/ui/pointer_relay.h"

#include <vector>

#include "engine/scene/game_object.h"

namespace dq {

namespace {
template <class H, class F>
void relay(const PointerRelay& self, const Ref<GameObject>& target, F&& fn) {
  GameObject* t = target.get();
  // The relay's own object is skipped, as its other handlers already get the event directly and
  // would see it twice.
  if (!t || t == &self.gameObject()) return;
  // Collected as Refs before any call, because a handler may add or destroy components.
  std::vector<Ref<Component>> handlers;
  for (auto& c : t->components())
    if (dynamic_cast<H*>(c.get()) && !dynamic_cast<PointerRelay*>(c.get())) handlers.emplace_back(c.get());
  for (auto& r : handlers)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
}
}  // namespace

void PointerRelay::onPointerDown(const PointerEvent& e) {
  relay<PointerDownHandler>(*this, target, [&](PointerDownHandler& h) { h.onPointerDown(e); });
}
void PointerRelay::onPointerUp(const PointerEvent& e) {
  relay<PointerUpHandler>(*this, target, [&](PointerUpHandler& h) { h.onPointerUp(e); });
}
void PointerRelay::onPointerClick(const PointerEvent& e) {
  relay<PointerClickHandler>(*this, target, [&](PointerClickHandler& h) { h.onPointerClick(e); });
}
void PointerRelay::onBeginDrag(const PointerEvent& e) {
  relay<DragHandler>(*this, target, [&](DragHandler& h) { h.onBeginDrag(e); });
}
void PointerRelay::onDrag(const PointerEvent& e) {
  relay<DragHandler>(*this, target, [&](DragHandler& h) { h.onDrag(e); });
}
void PointerRelay::onEndDrag(const PointerEvent& e) {
  relay<DragHandler>(*this, target, [&](DragHandler& h) { h.onEndDrag(e); });
}

void PointerRelay::reflect(ClassBuilder<PointerRelay>& c) {
  c.name("PointerRelay").base<Component>().field("target", &PointerRelay::target);
}

}  // namespace dq
