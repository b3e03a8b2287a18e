#pragma once
// A button action that goes back to the scene the game starts with.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class MiniGameIndex : public dq::Component {
 public:
  /// Loads the scene at position 0 of the scene list.
  void LoadScene();

  static void reflect(dq::ClassBuilder<MiniGameIndex>& c);
};

}  // namespace game
