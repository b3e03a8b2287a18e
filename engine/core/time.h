#pragma once
// Frame time: what components read as "the time" of the current frame.

#include <cstdint>

namespace dq {

/// Time of the current frame. Game time follows the time scale; real time does not.
struct Time {
  float timeScale = 1.0f;          ///< 0 holds game time, physics, scaled waits, delayed calls, tweens
  float deltaTime = 0.0f;          ///< scaled seconds of this frame (the fixed delta inside physics steps)
  float unscaledDeltaTime = 0.0f;  ///< real seconds of this frame (the host's fixed delta when headless)
  float fixedDeltaTime = 0.02f;    ///< seconds of game time per physics step
  double time = 0.0;               ///< game seconds since start (sum of scaled deltas)
  double realtimeSinceStartup = 0.0;  ///< real seconds since start
  int64_t frameCount = 0;          ///< frames begun since start; the first frame is 1
  bool inFixedStep = false;        ///< true while physics steps run
};

}  // namespace dq
