/*
 * Turns one set of chosen control values per frame into named axis and button contributions under
 * a single source, with a sub id for each control. set() picks the mode, and beginFrame() gets the
 * values from the pilot or from random draws. Both paths end in hold(), which finds button changes
 * by comparing with held_, the last set applied.
 */
#include "app/host/autopilot_driver.h"

#include <chrono>

#include "engine/input/controls.h"

namespace dq::host {

namespace {

// The sub ids of the autopilot's contributions, one per control.
enum Sub : int64_t { kHorizontal, kVertical, kMouseX, kMouseY, kFire1, kFire2, kMode, kBrake, kSubmit };

}  // namespace

AutopilotDriver::AutopilotDriver(World& world, Controls& controls) : world_(world), controls_(controls) {
  world_.addSubsystem(this);
}

AutopilotDriver::~AutopilotDriver() {
  world_.removeSubsystem(this);
}

void AutopilotDriver::set(Mode mode, uint32_t seed) {
  mode_ = mode;
  busy_ = 0.0;
  if (mode == Mode::Off) {
    pilot_.reset();
    hold({});
    return;
  }
  if (mode == Mode::Random) {
    pilot_.reset();
    // The product wraps at 32 bits: seed 0 gives 1, seed 1 gives 2654435762.
    random_ = kit::KitRandom(seed * 2654435761u + 1u);
    nextChange_ = 0.0;
    return;
  }
  using Pilot = kit::Autopilot::Mode;
  pilot_ = std::make_unique<kit::Autopilot>(
      seed, mode == Mode::Idle ? Pilot::Idle : mode == Mode::Hunt ? Pilot::Hunt : Pilot::Play);
}

void AutopilotDriver::beginFrame() {
  if (mode_ == Mode::Random) {
    hold(randomControls(world_.time().realtimeSinceStartup));
    return;
  }
  if (!pilot_) return;
  const auto started = std::chrono::steady_clock::now();
  const Time& t = world_.time();
  view_ = eyes_.see(t.realtimeSinceStartup);
  hold(pilot_->step(view_, t.unscaledDeltaTime));
  busy_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

kit::AutopilotControls AutopilotDriver::randomControls(double now) {
  // Handing back held_ makes hold() see no button change until the time is up.
  if (now < nextChange_) return held_;
  // From a tap of a frame or two to a hold of most of a second; a stick is often let go, and
  // pushed all the way as often as part way, as thumbs do.
  nextChange_ = now + double(random_.range(0.02f, 0.8f));
  const auto stick = [&] {
    const float roll = random_.unit();
    // A roll of 0.1 centres the stick, 0.3 pushes it fully with a second draw for the side, and
    // 0.7 draws a value from the whole range.
    return roll < 0.25f ? 0.0f : roll < 0.5f ? (random_.unit() < 0.5f ? -1.0f : 1.0f) : random_.range(-1.0f, 1.0f);
  };
  const auto press = [&](float chance) { return random_.unit() < chance; };
  kit::AutopilotControls c;
  // The draws share one random stream, so reordering these lines changes what a given seed plays.
  c.horizontal = stick();
  c.vertical = stick();
  c.mouseX = stick();
  c.mouseY = stick();
  c.fire1 = press(0.4f);
  c.fire2 = press(0.3f);
  c.mode = press(0.1f);
  c.brake = press(0.2f);
  c.submit = press(0.1f);
  return c;
}

void AutopilotDriver::hold(const kit::AutopilotControls& c) {
  const auto axis = [&](const char* name, Sub sub, float value) {
    controls_.setAxisSource(name, {Controls::kAutopilotSource, sub}, value);
  };
  const auto button = [&](const char* name, Sub sub, bool now, bool before) {
    // Only a change is sent: down in both sets sends nothing, down then up sends one release.
    if (now == before) return;
    if (now) controls_.pressSource(name, {Controls::kAutopilotSource, sub});
    else controls_.releaseSource(name, {Controls::kAutopilotSource, sub});
  };
  axis("Horizontal", kHorizontal, c.horizontal);
  axis("Vertical", kVertical, c.vertical);
  axis("Mouse X", kMouseX, c.mouseX);
  axis("Mouse Y", kMouseY, c.mouseY);
  button("Fire1", kFire1, c.fire1, held_.fire1);
  button("Fire2", kFire2, c.fire2, held_.fire2);
  button("Mode", kMode, c.mode, held_.mode);
  button("Brake", kBrake, c.brake, held_.brake);
  button("Submit", kSubmit, c.submit, held_.submit);
  // Comes last, because the button calls above compare against the previous set.
  held_ = c;
}

}  // namespace dq::host
