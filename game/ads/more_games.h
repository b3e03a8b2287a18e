#pragma once
// A button that also opens the maker's store page through the ad icon service.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Button;
}

namespace game {

class MoreGames : public dq::Component {
 public:
  dq::Ref<dq::Button> MoreAppsButton;  ///< run-time: the button of this object

  /// Takes the button and, if the service is live now, adds the more-apps action to its clicks.
  void start() override;

  static void reflect(dq::ClassBuilder<MoreGames>& c);
};

}  // namespace game
