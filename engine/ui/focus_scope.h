#pragma once
// One layer of keyboard and gamepad focus: a screen or a dialog. The FocusNavigator moves the
// focus among the buttons of the topmost scope that can be reached, so a dialog takes the keys
// while it is open and gives them back when it closes.

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

class Button;

/// On a screen's root or a dialog's panel object.
class FocusScope : public Component {
 public:
  /// The button focused first when the scope comes up; none: its first reachable button.
  Ref<Button> first;
  /// The button that the back action (Esc, a pad's Back, Android's back key) presses while this
  /// scope is on top; none: back does nothing here.
  Ref<Button> cancel;
  /// Run-time: the button focused when the scope was last on top (focus comes back to it).
  Ref<Button> lastFocused;

  static void reflect(ClassBuilder<FocusScope>& c);
};

}  // namespace dq
