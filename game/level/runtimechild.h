#pragma once
// A trigger on a moving platform: a player vehicle that enters becomes a child of the platform
// (this object's parent), keeping its world pose, and moves with it from then on.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class runtimechild : public dq::Component {
 public:
  void onTriggerEnter(dq::Collider& other) override;

  static void reflect(dq::ClassBuilder<runtimechild>& c);
};

}  // namespace game
