#pragma once
// The name of the bike on show in the garage ("DESERT RUNNER  3 / 5"), kept in step with the
// garage's browsing.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {
class Text;
}

namespace game {

class VehicleSelection;

class GarageBikeName : public dq::Component {
 public:
  dq::Ref<VehicleSelection> garage;  ///< whose bike on show is named
  dq::Ref<dq::Text> label;           ///< where the name goes
  std::vector<std::string> names;    ///< by bike index; a bike without a name shows its number only

  void update() override;
  static void reflect(dq::ClassBuilder<GarageBikeName>& c);

 private:
  int shown_ = -1;  // the index the label shows
};

}  // namespace game
