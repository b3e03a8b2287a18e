#pragma once
// A blinking marker: its mesh renderer is on for 0.5 s and off for 0.5 s, for as long as it exists.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class BlinkEffect : public dq::Component {
 public:
  void start() override;
  void MeshOn();   ///< shows the mesh, hides it again 0.5 s later
  void MeshOff();  ///< hides the mesh, shows it again 0.5 s later
  static void reflect(dq::ClassBuilder<BlinkEffect>& c);

 private:
  void show(bool on);
};

}  // namespace game
