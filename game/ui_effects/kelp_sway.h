#pragma once
// A swaying plant: the object rocks about its own origin (the kelp's holdfast) in two slow
// waves, one about x and one about z, so the top traces a loop. Each plant takes its phase from
// where it stands, so a bed ripples like a current going through it instead of moving in step.

#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class KelpSway : public dq::Component {
 public:
  float angle = 7.0f;         ///< degrees the plant leans each way at most
  float period = 6.0f;        ///< seconds of one sway about x (the sway about z is slower)
  float phasePerMetre = 0.4f; ///< radians the wave is behind per metre along the current

  void start() override;
  void update() override;
  /// The lean (degrees about x, about z) at game time `t` for a plant standing at `x`, `z`.
  glm::vec2 lean(double t, float x, float z) const;
  static void reflect(dq::ClassBuilder<KelpSway>& c);

 private:
  glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 where_{0.0f};
  // sin and cos of this plant's lag on each wave, worked out at start: a frame then needs only
  // the clock's side of each wave, which a whole bed shares (see update()).
  glm::vec2 lagSin_{0.0f}, lagCos_{1.0f};
  float lagPeriod_ = 0.0f, lagPhasePerMetre_ = 0.0f;  // what the lags were worked out for
  void workOutLag();
};

}  // namespace game
