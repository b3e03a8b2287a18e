#pragma once
// Cycles the view through a list of camera objects: one shown, the others hidden.

#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {

class CameraSwitcher : public Component {
 public:
  std::vector<Ref<GameObject>> cameras;  ///< camera objects, in switching order
  int index = 0;                         ///< the one shown

  /// Shows the next camera of the list (after the last: the first) and hides the others.
  void SwitchCameras();

  void start() override;  ///< shows only the camera at `index`

  static void reflect(ClassBuilder<CameraSwitcher>& c);

 private:
  void showOnly(int shown);
};

}  // namespace dq::kit
