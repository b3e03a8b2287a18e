#pragma once
// On a wreck: throws the wreck upward when it first runs (no kill is counted).

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// Needs a Rigidbody on its object (without one it warns once and does nothing).
class AddForceTraffic : public dq::Component {
 public:
  void start() override;

  static void reflect(dq::ClassBuilder<AddForceTraffic>& c);
};

}  // namespace game
