/*
 * Draws one edge arrow with a distance caption per tagged object that is in range but out of view.
 * Each interface step works out the free area, then walks the cached list of tagged objects and
 * places arrows one by one, each avoiding the rectangles already used.
 */
#include "toolkit/offscreen_markers.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "toolkit/screen_edge_marker.h"

namespace dq::kit {

void OffscreenMarkers::onGUI() {
  shown_ = 0;
  // Taken out before the early returns, so rectangles from keepOff last for one step even when
  // nothing is drawn.
  const std::vector<GuiRect> taken = std::move(taken_);
  taken_.clear();
  const GameObject* centre = from.get();
  if (!centre || !centre->activeInHierarchy()) return;
  const Camera* cam = Camera::main(world());
  if (!cam) return;
  const glm::ivec2 screen = world().screenSize();
  // The read-outs, then every arrow drawn so far, so two arrows side by side do not overlap.
  std::vector<GuiRect> clear = clear_.get(world(), keepClear);
  // Worked out before the other marker's rectangles join the list: those block single arrows but
  // do not shrink the area.
  const GuiRect area = markerArea(screen, margin * float(screen.y), clear);
  clear.insert(clear.end(), taken.begin(), taken.end());
  const glm::vec3 here = centre->transform().position();
  EdgeMarkerStyle style;
  style.color = color;
  // At a screen height of 1080 the default size gives 59; small screens stop at 12.
  style.fontSize = std::max(12, int(size * float(screen.y)));
  style.dropWhenCrowded = true;
  for (const Ref<GameObject>& ref : tagged_.get(world(), {tag})) {
    // Only drawn arrows count. Once the cap is reached, the order of the list decides who goes
    // without, not the distance.
    if (shown_ >= maxMarkers) break;
    GameObject* o = ref.get();
    // The list is refreshed only now and then, so an entry may have been hidden, retagged or
    // marked for removal since.
    if (!o || o == centre || !o->activeInHierarchy() || o->isPendingDestroy() || !o->compareTag(tag))
      continue;
    const glm::vec3 at = o->transform().position();
    const float distance = glm::length(at - here);
    if (distance > range) continue;
    if (isOnScreen(cam->worldToScreenPoint(at, screen), screen)) continue;
    style.caption = std::to_string(int(std::lround(distance))) + " m";
    style.overPoint.clear();
    if (drawEdgeMarker(*cam, screen, area, at, style, clear, &clear).drawn) ++shown_;
  }
}

void OffscreenMarkers::reflect(ClassBuilder<OffscreenMarkers>& c) {
  c.name("OffscreenMarkers")
      .base<Component>()
      .field("tag", &OffscreenMarkers::tag)
      .field("from", &OffscreenMarkers::from)
      .field("range", &OffscreenMarkers::range)
      .field("color", &OffscreenMarkers::color)
      .field("margin", &OffscreenMarkers::margin)
      .field("size", &OffscreenMarkers::size)
      .field("maxMarkers", &OffscreenMarkers::maxMarkers)
      .field("keepClear", &OffscreenMarkers::keepClear)
      .property("shownMarkers", &OffscreenMarkers::shownMarkers);
}

}  // namespace dq::kit
