#pragma once
// Where to go next in a level: the parking pad or ring not yet used, the lift on the way up, the
// finish gate. Shown on the radar and on screen (a marker over it, or an arrow at the screen edge
// when the camera does not show it), together with the enemies' arrows.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/refreshed_lookups.h"

namespace dq::kit {
class OffscreenMarkers;
class RadarMap;
}  // namespace dq::kit

namespace game {

/// One per level scene. Late step: finds the current objective in the level being played (the
/// shown hurdles group of PT07GamePlay) and hands it to the radar; hands the vehicle the player
/// controls to the enemies' arrows and shows them, and the crosshair of that vehicle's weapons
/// (kept clear of `keepClear` as well), only while the level is being played (not during the briefing, the pause or after its end).
/// Interface step: the objective's marker, clear of the `keepClear` elements.
class ObjectiveMarker : public dq::Component {
 public:
  dq::Ref<dq::kit::RadarMap> radar;                ///< the minimap; may be none
  dq::Ref<dq::kit::OffscreenMarkers> enemyArrows;  ///< the enemies' arrows; may be none
  std::vector<dq::Ref<dq::GameObject>> keepClear;  ///< read-outs the marker never covers
  float margin = 0.03f;  ///< border kept free, a fraction of the screen height
  float size = 0.06f;    ///< marker size, a fraction of the screen height
  dq::Ref<dq::GameObject> current;  ///< run-time: the current objective, none when there is none

  /// The objective in `level` for a player driving `player` (may be nullptr): the lift
  /// ("Lift") until the player rides it, then the finish; else the first shown ParkingSpot not
  /// used up; else the first shown child tagged "Finish"; else nullptr.
  static dq::GameObject* objectiveIn(dq::GameObject& level, const dq::GameObject* player);
  /// The same choice among `candidates`, the level's children that can be an objective (a lift,
  /// a parking spot, a finish) in their order under the level.
  static dq::GameObject* objectiveAmong(const std::vector<dq::Ref<dq::GameObject>>& candidates,
                                        dq::GameObject& level, const dq::GameObject* player);
  /// The children of `level` that can be an objective, in order.
  static std::vector<dq::Ref<dq::GameObject>> candidatesIn(const dq::GameObject& level);
  /// The current objective's name ("" for none), for scripts.
  std::string currentName() const;
  /// True when the marker was drawn at the last interface step.
  bool markerShown() const { return shown_; }

  void lateUpdate() override;
  void onGUI() override;

  static void reflect(dq::ClassBuilder<ObjectiveMarker>& c);

 private:
  bool running_ = false;
  bool shown_ = false;
  // The shown level's possible objectives, gathered once per level rather than looking through
  // every child's components each frame (about 150 children in the late levels).
  dq::Ref<dq::GameObject> candidatesOf_;
  size_t candidatesChildCount_ = 0;
  std::vector<dq::Ref<dq::GameObject>> candidates_;
  dq::kit::ScreenRects clear_;
};

}  // namespace game
