#include "toolkit/radar_map.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace dq::kit {

// Dots are asked for in order, so `index` is at most one past the end.
GameObject& RadarMap::dot(size_t index) {
  if (index < dots_.size())
    if (GameObject* d = dots_[index].get()) return *d;
  GameObject& d = world().createGameObject("RadarDot", &gameObject());
  auto* rect = d.addComponent<UiRect>();
  rect->sizeDelta = {dotSize, dotSize};
  auto* image = d.addComponent<UiImage>();
  image->color = dotColor;
  image->sprite = dotSprite;
  image->raycastTarget = false;
  if (index < dots_.size())
    dots_[index] = &d;
  else
    dots_.emplace_back(&d);
  return d;
}

void RadarMap::setTarget(GameObject* object) {
  target = object;
}

void RadarMap::lateUpdate() {
  shown_ = 0;
  const GameObject* centre = target.get();
  const auto* ownRect = gameObject().getComponent<UiRect>();
  if (centre && ownRect && range > 0.0f) {
    const glm::vec2 half = ownRect->sizeDelta * 0.5f;
    const float radius = std::min(half.x, half.y);
    const glm::vec3 here = centre->transform().position();
    float heading = 0.0f;
    if (rotateWithTarget) {
      const glm::vec3 f = centre->transform().forward();
      heading = std::atan2(f.x, f.z);
    }
    const float c = std::cos(heading), s = std::sin(heading);
    for (GameObject* e : world().findGameObjectsWithTag(enemyTag)) {
      if (shown_ >= maxDots) break;
      if (e == centre) continue;
      const glm::vec3 d = e->transform().position() - here;
      // Into the tracked object's heading frame: x to its right, y ahead.
      const glm::vec2 local(d.x * c - d.z * s, d.x * s + d.z * c);
      if (glm::length(local) > range) continue;
      GameObject& dotObject = dot(size_t(shown_));
      dotObject.setActive(true);
      dotObject.getComponent<UiRect>()->setAnchoredPosition(local / range * radius);
      ++shown_;
    }
  }
  for (size_t i = size_t(shown_); i < dots_.size(); ++i)
    if (GameObject* d = dots_[i].get()) d->setActive(false);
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
      .property("shownDots", &RadarMap::shownDots);
}

}  // namespace dq::kit
