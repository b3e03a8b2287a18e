/*
 * Turns world positions around one tracked object into child markers on a round map. Each
 * lateUpdate first clears the shown count and objective flag, then rotates offsets into the
 * target's heading frame, scales them so that range meets the radius, and places the objective and
 * the dots. Markers are pooled: they are made on first need, reused in order and deactivated when
 * the step did not claim them. The count and the flag carry that claim from the placing code to
 * the hiding code at the end.
 */
#include "toolkit/radar_map.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace dq::kit {

GameObject& RadarMap::makeMarker(const char* name, float size, glm::vec4 color,
                                 std::shared_ptr<Sprite> sprite) {
  GameObject& d = world().createGameObject(name, &gameObject());
  auto* rect = d.addComponent<UiRect>();
  rect->sizeDelta = {size, size};
  auto* image = d.addComponent<UiImage>();
  image->color = color;
  image->sprite = std::move(sprite);
  image->raycastTarget = false;
  return d;
}

// Dots are asked for in order, so `index` is at most one past the end.
GameObject& RadarMap::dot(size_t index) {
  // A slot whose dot was destroyed elsewhere reads as null. It is refilled in place, so the other
  // dots keep their indices.
  if (index < dots_.size())
    if (GameObject* d = dots_[index].get()) return *d;
  GameObject& d = makeMarker("RadarDot", dotSize, dotColor, dotSprite);
  if (index < dots_.size())
    dots_[index] = &d;
  else
    dots_.emplace_back(&d);
  return d;
}

void RadarMap::setTarget(GameObject* object) {
  target = object;
}

// Out of range the marker stays on the rim, in the objective's direction.
void RadarMap::placeObjective(glm::vec2 local, float radius) {
  GameObject* marker = objectiveMarker_.get();
  if (!marker) {
    marker = &makeMarker("RadarObjective", objectiveSize, objectiveColor, objectiveSprite);
    objectiveMarker_ = marker;
  }
  const float d = glm::length(local);
  glm::vec2 at = local / range * radius;
  // The rim is pulled in by half the marker so its whole square stays on the map. With radius 100,
  // range 120 and size 26, a goal 240 ahead scales to 200 and is held at 87.
  const float rim = std::max(radius - objectiveSize * 0.5f, 0.0f);
  if (d > 1e-6f && glm::length(at) > rim) at = local / d * rim;
  marker->setActive(true);
  marker->getComponent<UiImage>()->color = objectiveColor;
  marker->getComponent<UiRect>()->setAnchoredPosition(at);
  objectiveShown_ = true;
}

void RadarMap::lateUpdate() {
  // Cleared before any test, so a missing target, a missing UiRect or a range of zero falls
  // through to the hiding code below with nothing claimed.
  shown_ = 0;
  objectiveShown_ = false;
  const GameObject* centre = target.get();
  const auto* ownRect = gameObject().getComponent<UiRect>();
  if (centre && ownRect && range > 0.0f) {
    const glm::vec2 half = ownRect->sizeDelta * 0.5f;
    const float radius = std::min(half.x, half.y);
    const glm::vec3 here = centre->transform().position();
    float heading = 0.0f;
    if (rotateWithTarget) {
      const glm::vec3 f = centre->transform().forward();
      // Measured from +z toward +x. Facing +x gives 90 degrees, so an object 10 units along +x
      // maps to (0, 10), straight ahead.
      heading = std::atan2(f.x, f.z);
    }
    const float c = std::cos(heading), s = std::sin(heading);
    // Into the tracked object's heading frame: x to its right, y ahead.
    const auto toLocal = [&](glm::vec3 d) { return glm::vec2(d.x * c - d.z * s, d.x * s + d.z * c); };
    if (const GameObject* goal = objective.get(); goal && goal->activeInHierarchy())
      placeObjective(toLocal(goal->transform().position() - here), radius);
    for (GameObject* e : world().findGameObjectsWithTag(enemyTag)) {
      // The cap keeps the first objects found in range, not the nearest ones.
      if (shown_ >= maxDots) break;
      if (e == centre) continue;
      const glm::vec2 local = toLocal(e->transform().position() - here);
      if (glm::length(local) > range) continue;
      GameObject& dotObject = dot(size_t(shown_));
      dotObject.setActive(true);
      dotObject.getComponent<UiRect>()->setAnchoredPosition(local / range * radius);
      ++shown_;
    }
  }
  for (size_t i = size_t(shown_); i < dots_.size(); ++i)
    if (GameObject* d = dots_[i].get()) d->setActive(false);
  if (GameObject* marker = objectiveMarker_.get(); marker && !objectiveShown_) marker->setActive(false);
}

void RadarMap::reflect(ClassBuilder<RadarMap>& c) {
  c.name("RadarMap")
      .base<Component>()
      .field("target", &RadarMap::target)
      .field("enemyTag", &RadarMap::enemyTag)
      .field("range", &RadarMap::range)
      .field("rotateWithTarget", &RadarMap::rotateWithTarget)
      .field("dotSize", &RadarMap::dotSize)
      .field("dotColor", &RadarMap::dotColor)
      .field("dotSprite", &RadarMap::dotSprite)
      .field("maxDots", &RadarMap::maxDots)
      .field("objective", &RadarMap::objective)
      .field("objectiveColor", &RadarMap::objectiveColor)
      .field("objectiveSize", &RadarMap::objectiveSize)
      .field("objectiveSprite", &RadarMap::objectiveSprite)
      .property("shownDots", &RadarMap::shownDots)
      .property("objectiveShown", &RadarMap::objectiveShown);
}

}  // namespace dq::kit
