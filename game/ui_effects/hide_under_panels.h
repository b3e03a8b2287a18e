#pragma once
// Keeps a canvas out of the way of the level's panels: while any of them is shown (the pause
// panel, a result panel, the briefing), the canvas is switched off, so the level's hint never
// sits under or over a panel on a narrow or a wide screen.

#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class HideUnderPanels : public dq::Component {
 public:
  std::vector<dq::Ref<dq::GameObject>> panels;  ///< the canvas is off while one of these is active

  void onEnable() override;
  /// After the frame's clicks, calls and delayed calls have shown or hidden panels, before drawing.
  void lateUpdate() override;
  static void reflect(dq::ClassBuilder<HideUnderPanels>& c);

 private:
  void apply();
};

}  // namespace game
