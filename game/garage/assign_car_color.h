#pragma once
// Colours one mesh with Manager's bodyMainColor when it first runs, on the renderer's own copy of
// its material, so only this mesh changes. Nothing writes that colour, so it is all zero.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class AssignCarColor : public dq::Component {
 public:
  void start() override;
  static void reflect(dq::ClassBuilder<AssignCarColor>& c);
};

}  // namespace game
