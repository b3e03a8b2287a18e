#pragma once
// The host's autopilot: each frame, in the input step, it looks at the level through the game's
// eyes, lets the seeded pilot decide, and holds the named axes and buttons it chose, as a player's
// stick and buttons would. It writes nothing else into the game.

#include <cstdint>
#include <memory>

#include "engine/scene/world.h"
#include "game/controls/autopilot_eyes.h"
#include "toolkit/autopilot.h"
#include "toolkit/kit_random.h"

namespace dq {
class Controls;
}

namespace dq::host {

class AutopilotDriver : public Subsystem {
 public:
  /// Random: no pilot; seeded random presses and stick values through the same controls, each
  /// held for a random moment, to shake the game (the soak runs every level on it).
  enum class Mode { Off, Play, Hunt, Idle, Random };

  /// Joins `world`'s subsystems (after the input, so both settle in the same input step).
  AutopilotDriver(World& world, Controls& controls);
  ~AutopilotDriver() override;
  AutopilotDriver(const AutopilotDriver&) = delete;  // deleted on purpose: the World holds it by address
  AutopilotDriver& operator=(const AutopilotDriver&) = delete;

  /// Starts playing (Play, or Hunt for the enemies only) or only pressing START (Idle) as a fresh
  /// pilot of `seed`; Off lets go of everything it held.
  void set(Mode mode, uint32_t seed = 1);
  Mode mode() const { return mode_; }
  const kit::Autopilot* pilot() const { return pilot_.get(); }
  /// What the pilot last saw (empty outside a level).
  const kit::AutopilotView& lastView() const { return view_; }
  /// Seconds spent looking and deciding since it was set (for the benchmarks).
  double busySeconds() const { return busy_; }

  void beginFrame() override;

 private:
  void hold(const kit::AutopilotControls& c);
  kit::AutopilotControls randomControls(double now);

  World& world_;
  Controls& controls_;
  Mode mode_ = Mode::Off;
  std::unique_ptr<kit::Autopilot> pilot_;
  game::AutopilotEyes eyes_;
  kit::AutopilotView view_;
  kit::AutopilotControls held_;
  kit::KitRandom random_;
  double nextChange_ = 0.0;  // Random: real time of the next change of what is held
  double busy_ = 0.0;
};

}  // namespace dq::host
