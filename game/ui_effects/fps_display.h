#pragma once
// Diagnostic frame-rate read-out in the top left corner: "16.7 ms (60 fps)".

#include <string>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

class fpsDisplay : public dq::Component {
 public:
  float deltaTime = 0.0f;  ///< smoothed frame time, seconds (starts at 0, so the first read-out is high)
  std::string text;        ///< the read-out drawn last

  void update() override;
  void onGUI() override;
  /// The read-out for a smoothed frame time: "{ms with one decimal} ms ({fps rounded} fps)".
  static std::string format(float smoothedDelta);
  static void reflect(dq::ClassBuilder<fpsDisplay>& c);
};

}  // namespace game
