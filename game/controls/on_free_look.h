#pragma once
// Switches the garage orbit rig (FreeLookCam on the same object) back on at the first touch after
// a panel button switched it off to fly the camera to a preset view.

#include "engine/input/input.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class OnFreeLook : public dq::Component {
 public:
  /// The last touch read, for the log. A mouse press has no touch: it is kept as pointer 0 at the
  /// mouse's position.
  dq::Touch touch;

  void update() override;
  static void reflect(dq::ClassBuilder<OnFreeLook>& c);
};

}  // namespace game
