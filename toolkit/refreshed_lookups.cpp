/*
 * Caches two scene queries behind a real-time deadline, so callers can ask every frame and mostly
 * get the stored list back. Both return a reference to a member that the next refresh rewrites in
 * place. A changed argument list is not noticed until that refresh; only a new screen size forces
 * one early.
 */
#include "toolkit/refreshed_lookups.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_frame.h"

namespace dq::kit {

const std::vector<Ref<GameObject>>& TaggedObjects::get(const World& world,
                                                       const std::vector<std::string>& tags) {
  const double now = world.time().realtimeSinceStartup;
  if (now < next_) return objects_;
  next_ = now + kLookupRefresh;
  objects_.clear();
  for (const std::string& tag : tags)
    for (GameObject* o : world.findGameObjectsWithTag(tag)) objects_.emplace_back(o);
  return objects_;
}

const std::vector<GuiRect>& ScreenRects::get(const World& world,
                                             const std::vector<Ref<GameObject>>& elements) {
  const double now = world.time().realtimeSinceStartup;
  const glm::ivec2 screen = world.screenSize();
  if (now < next_ && screen == screen_) return rects_;
  next_ = now + kLookupRefresh;
  screen_ = screen;
  rects_.clear();
  for (const Ref<GameObject>& ref : elements) {
    GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    UiFrame frame;
    if (!frameOf(*o, screen, frame) || frame.degenerate()) continue;
    const glm::vec2 a = frame.toScreenPoint(frame.rectMin), b = frame.toScreenPoint(frame.rectMax);
    // The two corners may map in either order. Corners (10, 50) and (110, 20) give x 10, y 20,
    // width 100, height 30.
    rects_.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
  }
  return rects_;
}

}  // namespace dq::kit
