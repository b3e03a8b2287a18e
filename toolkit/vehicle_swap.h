#pragma once
// Swaps the player between vehicles (ride and fly in the combat range): one shown at a time, the
// next one placed where the last one was, with its control group and the radar following.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/heads_up_display.h"
#include "toolkit/radar_map.h"

namespace dq::kit {

class VehicleSwap : public Component {
 public:
  std::vector<Ref<GameObject>> vehicles;  ///< in swapping order; only `current` is shown
  std::vector<Ref<GameObject>>
      controlGroups;                  ///< the interface group of each vehicle, may be shorter
  Ref<RadarMap> radar;                ///< tracks the shown vehicle, may be none
  Ref<HeadsUpDisplay> hud;            ///< shows the shown vehicle's speed, may be none
  std::string buttonName = "Submit";  ///< control button that swaps
  float raise = 6.0f;        ///< metres a vehicle after the first is lifted when it takes over...
  float raiseBelow = 10.0f;  ///< ...from a height below this
  int current = 0;

  /// Shows the next vehicle where the shown one is (turned the same way about the vertical).
  void Swap();
  GameObject* currentVehicle() const;

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<VehicleSwap>& c);

 private:
  void show(int index);
};

}  // namespace dq::kit
