#pragma once
// On-screen button: holds a named button of the Controls ("Fire1", "C") while a finger presses it.

#include <set>
#include <string>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace dq {

/// Needs a graphic on its object that the pointer can hit. It stays held while the finger that
/// pressed it is down, even if the finger slides off it.
class TouchButton : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  std::string buttonName = "Fire1";

  bool isHeld() const { return !pointers_.empty(); }

  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onDisable() override;

  static void reflect(ClassBuilder<TouchButton>& c);

 private:
  std::set<int> pointers_;
};

}  // namespace dq
