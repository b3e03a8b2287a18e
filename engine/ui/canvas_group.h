#pragma once
// Opacity and interaction switch over a subtree of the interface.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

class GameObject;

/// Multiplies the alpha of every graphic below it (and its own object's) by `alpha`; nested
/// groups multiply. `interactable` false makes buttons and sliders below it ignore presses;
/// `blocksRaycasts` false lets the pointer pass through its graphics to what lies beneath.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;               ///< 0 transparent .. 1 as drawn
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;  ///< start afresh instead of combining with groups above

  static void reflect(ClassBuilder<CanvasGroup>& c);
};

/// True unless an enabled CanvasGroup on `object` or above it (up to one that ignores its parents)
/// has `interactable` off.
bool groupsAllowInteraction(const GameObject& object);

}  // namespace dq
