/*
 * Lays out canvases, routes pointer events and collects the triangles to draw. layout() flattens
 * the enabled root canvases into a list in drawing order; drawing reads it forwards and hit
 * testing backwards, so what is painted last is hit first. A press is remembered per pointer id in
 * pointers_, and later moves and the release go to the objects it chose. Handlers may destroy
 * objects or call back in here, so targets are held as Ref and pointer state is stored or copied
 * before calls go out.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/painter2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

namespace dq {

namespace {


template <class H>
bool hasHandler(const GameObject& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
  return false;
}

// First object from `start` up to its root canvas with an active, enabled H.
template <class H>
GameObject* findHandler(GameObject* start) {
  if (!start) return nullptr;
  const Canvas* root = rootCanvasOf(*start);
  for (GameObject* o = start; o; o = o->parent()) {
    if (hasHandler<H>(*o)) return o;
    if (root && o == &root->gameObject()) break;
  }
  return nullptr;
}

// Calls `fn` on every active, enabled H of `o`; handlers may destroy or hide things meanwhile.
template <class H, class F>
void deliver(GameObject& o, F&& fn) {
  // References are gathered first, because a handler may change the component list while it is
  // being walked. Each target is checked again just before its call, so one disabled by an earlier
  // handler is skipped.
  std::vector<Ref<Component>> targets;
  for (auto& c : o.components())
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.get();
    if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  }
}

std::string pointText(glm::vec2 p) {
  return "(" + std::to_string(int(std::lround(p.x))) + ", " + std::to_string(int(std::lround(p.y))) + ")";
}

}  // namespace

// provision_ is the last member, so it is destroyed first: the World stops offering this system
// before its labels and font go away.
UiSystem::UiSystem(World& world)
    : world_(world), defaultFont_(Font::builtin()), provision_(world.services().provideWhileAlive(this)) {}

// The listener captures this, so Input must drop it before the object is gone.
UiSystem::~UiSystem() { disconnect(); }

void UiSystem::connect(Input& input) {
  disconnect();
  input_ = &input;
  input.setPointerListener([this](PointerPhase phase, int id, glm::vec2 px) {
    switch (phase) {
      case PointerPhase::Down: pointerDown(id, px); break;
      case PointerPhase::Move: pointerMove(id, px); break;
      case PointerPhase::Up: pointerUp(id, px); break;
    }
  });
}

void UiSystem::disconnect() {
  if (input_) input_->setPointerListener(nullptr);
  input_ = nullptr;
}

void UiSystem::setDefaultFont(std::shared_ptr<Font> font) {
  defaultFont_ = font ? std::move(font) : Font::builtin();
}

// ---- layout ----

void UiSystem::walk(GameObject& object, const UiFrame& frame, float alpha, bool blocks, std::vector<UiNode>& out) {
  // alpha and blocks are passed by value, so a group affects its object and the subtree but not
  // siblings. A group of 0.5 under one of 0.5 gives 0.25; with ignoreParentGroups it gives 0.5.
  for (const CanvasGroup* g : object.getComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    const float a = std::clamp(g->alpha, 0.0f, 1.0f);
    if (g->ignoreParentGroups) {
      alpha = a;
      blocks = g->blocksRaycasts;
    } else {
      alpha *= a;
      blocks = blocks && g->blocksRaycasts;
    }
  }
  // Parents go in before their children, and so are painted beneath them and hit after them.
  out.push_back({&object, frame, alpha, blocks});
  for (GameObject* child : object.children()) {
    if (!child->activeInHierarchy()) continue;
    const UiFrame f = childFrame(frame, *child);
    if (f.degenerate()) continue;  // scaled to nothing: neither drawn nor hit, nor its children
    walk(*child, f, alpha, blocks, out);
  }
}

std::vector<UiNode> UiSystem::layout() {
  std::vector<UiNode> nodes;
  std::vector<Canvas*> canvases;
  // A nested canvas is left out here, since the walk from its root reaches it as an ordinary
  // child.
  for (Canvas* c : world_.findObjectsOfType<Canvas>())
    if (c->enabled() && rootCanvasOf(c->gameObject()) == c) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  const glm::ivec2 screen = world_.screenSize();
  for (Canvas* c : canvases) walk(c->gameObject(), canvasFrame(*c, screen), 1.0f, true, nodes);
  return nodes;
}

bool UiSystem::frameOf(GameObject& object, UiFrame& out) {
  return object.activeInHierarchy() && dq::frameOf(object, world_.screenSize(), out);
}

GameObject* UiSystem::hitAmong(const std::vector<UiNode>& nodes, glm::vec2 px) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->blocksRaycasts) continue;
    for (const Graphic* g : it->object->getComponents<Graphic>())
      if (g->enabled() && g->raycastTarget && it->frame.contains(px)) return it->object;
  }
  return nullptr;
}

GameObject* UiSystem::hitTest(glm::vec2 px) { return hitAmong(layout(), px); }

// ---- pointer events ----

void UiSystem::pointerDown(int id, glm::vec2 px) {
  if (pointers_.count(id)) pointerUp(id, pointers_[id].last);  // its up was lost
  GameObject* hit = hitTest(px);
  PointerState st;
  st.pressPosition = st.last = px;
  if (!hit) {
    // A press on nothing is still recorded, with no targets, so its moves and release find an
    // entry and reach nobody.
    pointers_[id] = st;
    return;
  }
  // A press handler anywhere up to the root canvas takes precedence over a click handler, even a
  // nearer one.
  GameObject* press = findHandler<PointerDownHandler>(hit);
  if (!press) press = findHandler<PointerClickHandler>(hit);
  st.pressed = press;
  st.dragged = findHandler<DragHandler>(hit);
  st.notified = press ? press : hit;
  // Stored before any handler runs, so a handler that lifts this pointer finds the press.
  pointers_[id] = st;

  PointerEvent e{id, px, glm::vec2(0.0f), px, press, hit, this};
  if (press) deliver<PointerDownHandler>(*press, [&](PointerDownHandler& h) { h.onPointerDown(e); });
  if (GameObject* n = st.notified.get(); n && n->activeInHierarchy()) world_.sendMessage(*n, "OnPress", 1, true);
}

void UiSystem::pointerMove(int id, glm::vec2 px) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const glm::vec2 delta = px - it->second.last;
  if (delta == glm::vec2(0.0f)) return;
  it->second.last = px;
  GameObject* drag = it->second.dragged.get();
  if (!drag) return;
  const bool begin = !it->second.dragging;
  it->second.dragging = true;
  const PointerState st = it->second;  // handlers may press or lift other pointers
  PointerEvent e{id, px, delta, st.pressPosition, st.pressed.get(), nullptr, this};
  if (begin) deliver<DragHandler>(*drag, [&](DragHandler& h) { h.onBeginDrag(e); });
  // Fetched again, because onBeginDrag may have destroyed the object.
  if (GameObject* d = st.dragged.get()) deliver<DragHandler>(*d, [&](DragHandler& h) { h.onDrag(e); });
}

void UiSystem::pointerUp(int id, glm::vec2 px) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // A release at a new position first counts as a move, so the drag gets its last delta. Those
  // handlers may have removed the entry, hence the second lookup.
  if (px != it->second.last) pointerMove(id, px);
  it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const PointerState st = it->second;
  // Erased before the calls below, so a handler that lifts the same pointer again causes no second
  // release.
  pointers_.erase(it);

  GameObject* hit = hitTest(px);
  PointerEvent e{id, px, glm::vec2(0.0f), st.pressPosition, st.pressed.get(), hit, this};
  if (GameObject* p = st.pressed.get()) deliver<PointerUpHandler>(*p, [&](PointerUpHandler& h) { h.onPointerUp(e); });
  if (GameObject* n = st.notified.get(); n && n->activeInHierarchy()) world_.sendMessage(*n, "OnPress", 0, true);
  // A click needs press and release to lead to the same object: pressing one button and letting go
  // over another clicks neither.
  if (GameObject* p = st.pressed.get(); p && hit && findHandler<PointerClickHandler>(hit) == p)
    deliver<PointerClickHandler>(*p, [&](PointerClickHandler& h) { h.onPointerClick(e); });
  if (GameObject* d = st.dragged.get(); d && st.dragging)
    deliver<DragHandler>(*d, [&](DragHandler& h) { h.onEndDrag(e); });
}

bool UiSystem::click(GameObject& object, std::string& error) {
  const std::string path = object.path();
  if (!object.activeInHierarchy()) {
    error = "'" + path + "' is hidden";
    return false;
  }
  UiFrame f;
  if (!frameOf(object, f)) {
    error = "'" + path + "' is not on a canvas";
    return false;
  }
  const glm::vec2 size = f.size();
  if (f.degenerate() || size.x <= 0 || size.y <= 0) {
    error = "'" + path + "' has no area on the screen";
    return false;
  }
  const glm::vec2 centre = f.toScreenPoint((f.rectMin + f.rectMax) * 0.5f);
  GameObject* hit = hitTest(centre);
  if (!hit) {
    error = "nothing takes the pointer at the middle of '" + path + "' " + pointText(centre) +
            " (is it scaled to 0, or without a graphic that is a raycast target?)";
    return false;
  }
  // A hit on a child, such as a caption, or on a container of the object counts as reaching it;
  // only an unrelated object covers it.
  if (!hit->isWithin(object) && !object.isWithin(*hit)) {
    error = "'" + path + "' is covered by '" + hit->path() + "' at " + pointText(centre);
    return false;
  }
  pointerDown(kScriptPointer, centre);
  pointerUp(kScriptPointer, centre);
  return true;
}

// ---- drawing ----

void UiSystem::addLabel(const GuiRect& rect, std::string_view text, const GuiStyle& style) {
  const int64_t frame = world_.time().frameCount;
  // The first label of a new frame throws out the older ones; later ones in that frame add up.
  if (frame != labelFrame_) {
    labels_.clear();
    labelFrame_ = frame;
  }
  labels_.push_back({rect, std::string(text), style});
}

// Labels from frame 10 are drawn in frames 10 and 11 and are gone from 12, which allows drawing to
// run before the labels of its frame are made.
bool UiSystem::labelsCurrent() const { return labelFrame_ >= 0 && labelFrame_ >= world_.time().frameCount - 1; }

const UiDrawList& UiSystem::buildDrawList() {
  // A glyph added mid-pass may grow the atlas, which moves every texture coordinate made so far:
  // then the pass runs again (its glyphs are all there by then).
  for (int attempt = 0; attempt < 3; ++attempt) {
    list_.clear();
    const uint32_t version = atlas_.layoutVersion();
    UiDrawContext ctx{list_, atlas_, *defaultFont_};
    for (const UiNode& node : layout()) {
      for (Selectable* s : node.object->getComponents<Selectable>()) s->applyTint();
      if (node.alpha <= 0.0f) continue;
      for (Graphic* g : node.object->getComponents<Graphic>()) {
        if (!g->enabled()) continue;
        // Graphic alpha 0.8, tint alpha 1 and group alpha 0.5 give 0.4.
        glm::vec4 c = g->color * g->stateTint();
        c.a *= node.alpha;
        if (c.a <= 0.0f) continue;
        g->populate(ctx, node.frame, c);
      }
    }
    if (labelsCurrent()) {
      for (const Label& l : labels_) {
        const Font& font = l.style.font ? *l.style.font : *defaultFont_;
        const int px = l.style.fontSize > 0 ? l.style.fontSize : 14;
        TextLayoutSettings s;
        s.pixelSize = float(px);
        s.alignment = l.style.alignment;
        s.horizontalOverflow = l.style.wordWrap ? HorizontalOverflow::Wrap : HorizontalOverflow::Overflow;
        s.verticalOverflow = VerticalOverflow::Overflow;
        const TextLayout layout = layoutText(font, decodeUtf8(l.text), {l.rect.width, l.rect.height}, s);
        // Only moves the box: glm takes columns, so with the rectangle at (10, 20) the box point
        // (5, 3) lands at (15, 23).
        const glm::mat3 boxToScreen(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(l.rect.x, l.rect.y, 1));
        appendTextQuads(ctx, font, layout, px, boxToScreen, l.style.color);
      }
    }
    if (atlas_.layoutVersion() == version) break;
  }
  atlas_.flush();
  return list_;
}

void UiSystem::draw(Painter2D& painter) {
  buildDrawList();
  painter.begin(world_.screenSize());
  list_.submit(painter);
  painter.end();
}

}  // namespace dq
