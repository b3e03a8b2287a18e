#pragma once
// A pop-up that shows itself briefly: grows in over 1 s each time it is shown, and hides itself
// 4 s after it was shown.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class ScaleIt : public dq::Component {
 public:
  void onEnable() override;
  void onDisable() override;
  void FalseIt();  ///< hides its own object
  static void reflect(dq::ClassBuilder<ScaleIt>& c);
};

}  // namespace game
