#pragma once
// Marks a spawn point of the level; it creates nothing itself and hides its marker in play.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class Spawner : public dq::Component {
 public:
  /// Disables the object's renderer, if it has one, so the marker is invisible in play.
  void start() override;

  static void reflect(dq::ClassBuilder<Spawner>& c);
};

}  // namespace game
