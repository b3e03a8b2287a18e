#pragma once
// Shows a vehicle's "Particles" child only while its driving controller reports it moving.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {
class CarController;
}

namespace game {

class ParticlesOnOff : public dq::Component {
 public:
  dq::Ref<dq::GameObject> p;  ///< the child named "Particles", found when it first runs

  void start() override;
  /// Active when the car controller on this object reports a speed above 0.5, else inactive.
  void update() override;

  static void reflect(dq::ClassBuilder<ParticlesOnOff>& c);

 private:
  dq::Ref<dq::kit::CarController> driving_;  // looked up again only while there is none
};

}  // namespace game
