#pragma once
// The edge of a level's battle area: a vehicle that reaches it is warned, turned round and held
// inside, at any throttle, riding or flying.

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {

/// A circle of `radius` (measured flat) round this object. Each physics step, once the chased
/// vehicle (`target`, or the first active object tagged `targetTag`) is within `warnWidth` of the
/// edge: its heading is turned toward the centre (at `turnRate` from a quarter into that band),
/// and the outward part of its body's velocity is taken away in proportion, all of it at the
/// edge; beyond the edge it drifts back in at up to `returnSpeed`. Nothing happens once it heads
/// back in. While it is in that band the `warning` object blinks (shown for two thirds of each
/// `blinkPeriod`) and is hidden otherwise. A vehicle without a Rigidbody is moved back onto the
/// edge instead; a kinematic one (parked, frozen) is only warned. Game time: paused, nothing is
/// pulled.
class BattleBoundary : public Component {
 public:
  Ref<GameObject> target;            ///< vehicle held inside; none or hidden: searched by targetTag
  std::string targetTag = "Player";  ///< the first active object with this tag; empty: no search
  float radius = 130.0f;             ///< metres from this object to the edge
  float warnWidth = 25.0f;           ///< metres inside the edge where the warning and the pull begin
  float turnRate = 90.0f;            ///< degrees per second the heading is turned near the edge
  float returnSpeed = 6.0f;          ///< m/s inward beyond the edge, reached 10 m out
  /// The world's own edge (world x and z, e.g. where the sea floor ends): the vehicle is held
  /// inside it too, with a band of edgeWidth. Unset (max not above min): no such edge.
  glm::vec2 edgeMin{0.0f}, edgeMax{0.0f};
  float edgeWidth = 8.0f;            ///< metres inside the world's edge where its pull begins
  Ref<GameObject> warning;           ///< shown, blinking, while the vehicle is near the edge; may be none
  float blinkPeriod = 0.6f;          ///< seconds of one blink

  /// True while the chased vehicle is within warnWidth of the circle or edgeWidth of the world's
  /// edge, or beyond either.
  bool warned() const { return warned_; }
  /// Metres of the chased vehicle from the centre at the last physics step, flat.
  float distance() const { return distance_; }

  void fixedUpdate() override;
  void update() override;
  void onDisable() override;

  static void reflect(ClassBuilder<BattleBoundary>& c);

 private:
  Ref<GameObject> chased_;
  float distance_ = 0.0f;
  float blinkClock_ = 0.0f;
  bool warned_ = false;
};

}  // namespace dq::kit
