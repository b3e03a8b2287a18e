#pragma once
// Shows child ("CustomCar2" - 1) of its object when it first runs; 0 (nothing stored) shows none.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class OnCustomCar2 : public dq::Component {
 public:
  void start() override;
  static void reflect(dq::ClassBuilder<OnCustomCar2>& c);
};

}  // namespace game
