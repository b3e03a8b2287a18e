#pragma once
// Scene lookups that aiming aids and markers need every frame but that change only now and then:
// the objects bearing some tags (a walk of the whole scene) and the screen rectangles of the
// interface elements to keep clear. Each is worked out again a few times a second.

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/gui.h"

namespace dq {
class GameObject;
class World;
}  // namespace dq

namespace dq::kit {

/// Seconds of real time between two refreshes.
inline constexpr double kLookupRefresh = 0.25;

/// The objects bearing any of a list of tags, looked up again once `kLookupRefresh` has passed.
/// Entries may die or be hidden in between: readers skip them.
class TaggedObjects {
 public:
  const std::vector<Ref<GameObject>>& get(const World& world, const std::vector<std::string>& tags);
  void forget() { next_ = -1.0; }

 private:
  std::vector<Ref<GameObject>> objects_;
  double next_ = -1.0;
};

/// The screen rectangles (pixels, y down) of the shown elements of a list, worked out again once
/// `kLookupRefresh` has passed or when the screen size changes. Hidden elements and elements on
/// no canvas have none.
class ScreenRects {
 public:
  const std::vector<GuiRect>& get(const World& world, const std::vector<Ref<GameObject>>& elements);

 private:
  std::vector<GuiRect> rects_;
  glm::ivec2 screen_{0, 0};
  double next_ = -1.0;
};

}  // namespace dq::kit
