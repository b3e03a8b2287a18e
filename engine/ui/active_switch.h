#pragma once
// Shows and hides its own object from a button's click list: dialogs open and close this way.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

class ActiveSwitch : public Component {
 public:
  void Show();
  void Hide();

  static void reflect(ClassBuilder<ActiveSwitch>& c);
};

}  // namespace dq
