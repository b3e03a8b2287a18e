#pragma once
// A button that also opens this game's store page through the ad icon service.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Button;
}

namespace game {

class RateUS : public dq::Component {
 public:
  dq::Ref<dq::Button> RateUSButton;  ///< run-time: the button of this object

  /// Takes the button and, if the service is live now, adds the rate action to its clicks.
  void start() override;

  static void reflect(dq::ClassBuilder<RateUS>& c);
};

}  // namespace game
