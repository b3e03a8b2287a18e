#pragma once
// Base of the death components: the damage manager calls OnDead on the dying vehicle's one.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class FlightOnDead : public dq::Component {
 public:
  /// Called once when the vehicle's hit points reach 0 or below; `killer` may be nullptr.
  virtual void OnDead(dq::GameObject* killer);

  static void reflect(dq::ClassBuilder<FlightOnDead>& c);
};

}  // namespace game
