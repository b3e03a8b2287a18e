#pragma once
// On a wreck: counts a kill and throws the wreck upward when it first runs.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// Needs a Rigidbody on its object (without one it warns once and only counts the kill).
class AddForceDead : public dq::Component {
 public:
  static constexpr float kUpwardForce = 60000.0f;  ///< N, for one physics step

  void start() override;

  static void reflect(dq::ClassBuilder<AddForceDead>& c);
};

/// Adds kUpwardForce along world up to the Rigidbody of `wreck` once, in ordinary force mode.
void throwWreckUp(dq::Component& wreck);

}  // namespace game
