#pragma once
// A trigger that writes "complete" to the debug log when a lifter point enters; nothing else.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class CheckLevelComplete : public dq::Component {
 public:
  void onTriggerEnter(dq::Collider& other) override;

  static void reflect(dq::ClassBuilder<CheckLevelComplete>& c);
};

}  // namespace game
