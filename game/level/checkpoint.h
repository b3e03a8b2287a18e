#pragma once
// A trigger that logs "Activate" and calls its subscribers whenever anything enters it.

#include <functional>
#include <vector>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class Checkpoint : public dq::Component {
 public:
  /// Called in order on every enter. Subscribers add themselves and must not outlive what their
  /// callback captures; a callback may subscribe more (they are called from the next enter on).
  std::vector<std::function<void()>> CheckpointActivated;

  void onTriggerEnter(dq::Collider& other) override;

  static void reflect(dq::ClassBuilder<Checkpoint>& c);
};

}  // namespace game
