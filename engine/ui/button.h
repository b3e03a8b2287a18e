#pragma once
// A pressable button: a click (press and release on it) runs its click list.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/reflect/call_binding.h"
#include "engine/ui/selectable.h"

namespace dq {

class Button : public Selectable, public PointerClickHandler {
 public:
  /// Named calls made on every click, in order (set from scene files).
  std::vector<CallBinding> onClick;
  /// A named control button ("Submit", "Cancel") that clicks this button when pressed, so a
  /// keyboard or gamepad player reaches it too; empty: none. Only while the button can be seen:
  /// shown, interactable, not scaled to nothing and not covered by an element that takes the
  /// pointer there (a confirmation panel over the screen takes the keys too).
  std::string shortcut;

  /// Adds a function called on every click after the click list; returns an id for removeListener.
  int addListener(std::function<void()> listener);
  void removeListener(int id);

  void onPointerClick(const PointerEvent& e) override;
  /// Runs the click list and the listeners now, if the button is interactable. A binding that
  /// fails logs one warning naming the button.
  void click();

  void update() override;  ///< the shortcut

  static void reflect(ClassBuilder<Button>& c);

 private:
  /// Another element takes the pointer at the button's middle.
  bool covered();

  std::map<int, std::function<void()>> listeners_;
  int nextListener_ = 1;
};

}  // namespace dq
