/*
 * Places an element's pivot in its parent's frame, keeping the anchored position and the object's
 * transform in step, with lastWritten_ telling which side changed.
 */
#include "engine/ui/ui_rect.h"

#include "engine/scene/game_object.h"

namespace dq {

void UiRect::setAnchoredPosition(glm::vec2 p) {
  anchoredPosition_ = p;
  lastWritten_.reset();  // the next layout pass places the transform from this value
}

void UiRect::setAnchors(glm::vec2 min, glm::vec2 max, glm::vec2 pivotAt) {
  anchorMin = min;
  anchorMax = max;
  pivot = pivotAt;
}

glm::vec2 UiRect::placePivot(glm::vec2 parentMin, glm::vec2 parentMax) {
  const glm::vec2 span = parentMax - parentMin;
  const glm::vec2 anchorPoint = parentMin + (anchorMin + (anchorMax - anchorMin) * pivot) * span;
  glm::vec3 local = transform().localPosition();
  // Passes leave exactly lastWritten_ in the transform, so a difference means something else moved
  // it: with the anchor point at x = 50 and local x now 70, the anchored x becomes 20. An empty
  // lastWritten_ skips this, so a newly set anchored position wins.
  if (lastWritten_ && (local.x != lastWritten_->x || local.y != lastWritten_->y))
    anchoredPosition_ = glm::vec2(local) - anchorPoint;
  const glm::vec2 at = anchorPoint + anchoredPosition_;
  if (local.x != at.x || local.y != at.y) transform().setLocalPosition({at.x, at.y, local.z});
  lastWritten_ = at;
  return at;
}

void UiRect::reflect(ClassBuilder<UiRect>& c) {
  c.name("UiRect")
      .base<Component>()
      .field("anchorMin", &UiRect::anchorMin)
      .field("anchorMax", &UiRect::anchorMax)
      .field("pivot", &UiRect::pivot)
      .property("anchoredPosition", &UiRect::anchoredPosition, &UiRect::setAnchoredPosition)
      .field("sizeDelta", &UiRect::sizeDelta);
}

}  // namespace dq
