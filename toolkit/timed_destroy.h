#pragma once
// Removes its object a set time after it first runs: hit effects, muzzle flashes, shells, trails.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {

class TimedDestroy : public Component {
 public:
  float lifetime = 2.0f;  ///< seconds of game time from the first run; negative: kept

  void start() override;
  void Expire();  ///< destroys the object now (the delayed call)

  static void reflect(ClassBuilder<TimedDestroy>& c);
};

/// Gives `object` a TimedDestroy of `seconds`, or sets the one it already has to `seconds`.
void destroyAfter(GameObject& object, float seconds);

}  // namespace dq::kit
