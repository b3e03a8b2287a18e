#pragma once
// Arrows at the screen edge for tagged objects that the camera does not show (the enemies around
// the player), so the player knows which way to turn.

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/refreshed_lookups.h"

namespace dq::kit {

/// Interface step: for every active object tagged `tag` within `range` of `from` that lies off
/// the screen or behind the main camera (one the camera shows gets none), an arrow at the edge of the marker area (see markerArea:
/// clear of every element in `keepClear`) pointing its way, with its distance under it. Nothing
/// while `from` is none or hidden. The tagged objects and the elements' rectangles are looked up a
/// few times a second (see refreshed_lookups.h), the positions every frame.
class OffscreenMarkers : public Component {
 public:
  std::string tag = "Enemy";
  Ref<GameObject> from;            ///< the tracked object (the player's vehicle)
  float range = 250.0f;            ///< metres; farther objects get no arrow
  glm::vec4 color{1.0f, 0.3f, 0.2f, 0.95f};
  float margin = 0.03f;            ///< border kept free, a fraction of the screen height
  float size = 0.055f;             ///< arrow size, a fraction of the screen height
  int maxMarkers = 12;
  std::vector<Ref<GameObject>> keepClear;  ///< interface elements the arrows never cover

  /// Arrows drawn at the last interface step.
  int shownMarkers() const { return shown_; }
  /// Screen rectangles another marker took (the objective's arrow and caption); the next
  /// interface step keeps the arrows off them, then forgets them.
  void keepOff(std::vector<GuiRect> rects) { taken_ = std::move(rects); }

  void onGUI() override;

  static void reflect(ClassBuilder<OffscreenMarkers>& c);

 private:
  int shown_ = 0;
  std::vector<GuiRect> taken_;
  TaggedObjects tagged_;
  ScreenRects clear_;
};

}  // namespace dq::kit
