#pragma once
// The radar map: a minimap element of the interface that follows one tracked object and shows the
// tagged vehicles around it as dots, and where to go next as a marker of its own.

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace dq::kit {

/// On an interface element (an object with a UiRect under a Canvas). Each late step it places one
/// dot (a child with a UiRect and an Image, made as needed and hidden when unused) per object
/// tagged `enemyTag` within `range` of the tracked object, the map's centre being the tracked
/// object and its top being the way the tracked object faces (when rotateWithTarget).
class RadarMap : public Component {
 public:
  Ref<GameObject> target;  ///< the tracked object (the player's vehicle); none: no dots
  std::string enemyTag = "Enemy";
  float range = 120.0f;          ///< metres from the centre to the map's edge
  bool rotateWithTarget = true;  ///< turn the map with the tracked object's heading
  float dotSize = 14.0f;         ///< canvas units
  glm::vec4 dotColor{1.0f, 0.25f, 0.2f, 1.0f};
  std::shared_ptr<Sprite> dotSprite;  ///< none: a square dot
  int maxDots = 32;
  /// Where to go next (a pad, a gate), one marker in `objectiveColor`, held inside the map's rim
  /// while it is out of range; none: no marker.
  Ref<GameObject> objective;
  glm::vec4 objectiveColor{1.0f, 0.85f, 0.2f, 1.0f};
  float objectiveSize = 26.0f;               ///< canvas units
  std::shared_ptr<Sprite> objectiveSprite;  ///< none: a square

  /// Tracks `object`'s transform from now on.
  void setTarget(GameObject* object);
  /// Dots shown at the last late step.
  int shownDots() const { return shown_; }
  /// True when the objective marker was shown at the last late step.
  bool objectiveShown() const { return objectiveShown_; }

  void lateUpdate() override;

  static void reflect(ClassBuilder<RadarMap>& c);

 private:
  GameObject& dot(size_t index);
  GameObject& makeMarker(const char* name, float size, glm::vec4 color, std::shared_ptr<Sprite> sprite);
  void placeObjective(glm::vec2 local, float radius);
  std::vector<Ref<GameObject>> dots_;
  Ref<GameObject> objectiveMarker_;
  int shown_ = 0;
  bool objectiveShown_ = false;
};

}  // namespace dq::kit
