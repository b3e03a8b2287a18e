#pragma once
// Shows the vehicle chosen in the priced selection ("VehicleNumber") each time it is enabled.

#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// Hides nothing: the scene starts with every entry hidden.
class vexicleselection : public dq::Component {
 public:
  std::vector<dq::Ref<dq::GameObject>> quadbike;  ///< one object per vehicle index, from 0

  void onEnable() override;

  static void reflect(dq::ClassBuilder<vexicleselection>& c);
};

}  // namespace game
