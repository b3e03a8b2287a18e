#pragma once
// Keyboard and gamepad focus for the interface: arrows, the left stick or the d-pad move the
// focus to the nearest reachable button in that direction, the submit controls press it, the
// back control presses the top scope's cancel button. A button is reachable when it is shown,
// interactable, has an area on screen and is not covered at its middle (a dialog's backdrop
// covers the screen under it). Touch and mouse keep working as before; the highlight shows only
// once a key or pad moved or pressed the focus.

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

class Button;
class FocusScope;

/// One per screen, anywhere (the canvas object is a good place). Works on every canvas.
class FocusNavigator : public Component {
 public:
  /// An interface object (an outline) moved under the focused button and stretched over it (its
  /// rect should fill its parent); none: no highlight. It lives under the focused button, so a
  /// button that is destroyed while focused takes the highlight with it.
  Ref<GameObject> highlight;
  /// Named controls that press the focused button.
  std::vector<std::string> submitButtons{"Submit"};
  /// Named control of the back action.
  std::string cancelButton = "Cancel";
  /// Axes and d-pad buttons that move the focus (a stick beyond 0.5 counts once per push).
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  Button* focused() const { return focused_.get(); }
  /// Gives the focus to `button` (shown by the highlight).
  void focus(Button* button);

  /// The buttons reachable now, in hierarchy order, within the top scope (all when none).
  std::vector<Button*> reachable(FocusScope** topScope = nullptr) const;

  void update() override;
  void onDisable() override;

  static void reflect(ClassBuilder<FocusNavigator>& c);

 private:
  struct Target {
    Button* button;
    glm::vec2 middle;  // screen pixels
  };
  std::vector<Target> targets(FocusScope** topScope) const;
  void move(const std::vector<Target>& among, float dx, float dy);
  void placeHighlight();

  Ref<Button> focused_;
  Ref<FocusScope> scope_;
  bool shown_ = false;  // a key or pad has been used: the highlight is on
  float lastX_ = 0.0f, lastY_ = 0.0f;
};

}  // namespace dq
