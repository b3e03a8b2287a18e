#pragma once
// Shows child ("CustomCar1" - 1) of its object when it first runs; 0 (nothing stored) shows none.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class OnCustomCar1 : public dq::Component {
 public:
  void start() override;
  static void reflect(dq::ClassBuilder<OnCustomCar1>& c);
};

}  // namespace game
