#pragma once
// Puts its object back at height 1.3 (world space) when the component is disabled, keeping the
// horizontal position.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class SetCarPos : public dq::Component {
 public:
  static constexpr float kHeight = 1.3f;  ///< world height it resets to

  void onDisable() override;

  static void reflect(dq::ClassBuilder<SetCarPos>& c);
};

}  // namespace game
