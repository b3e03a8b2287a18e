/*
 * Holds the process-wide pause flags, master volume and two audio clocks in one static State. A
 * change to either pause runs updateClocks, which holds or releases the clocks at the current real
 * time and then notifies the AudioSystem instance if one exists. Clock values are computed when
 * read, so nothing has to advance them each frame.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/audio_system.h"

namespace dq {
namespace {

// A clock that stops while it is held: reads the real time minus every held stretch.
struct HoldableClock {
  double heldTotal = 0.0;
  double heldSince = -1.0;  // < 0: running

  // Repeating the current state does nothing, so a second hold keeps the first start time. Held at
  // 10 and released at 14, heldTotal grows by 4 and read(20) gives 16.
  void setHeld(bool held, double now) {
    if (held && heldSince < 0.0) {
      heldSince = now;
    } else if (!held && heldSince >= 0.0) {
      heldTotal += now - heldSince;
      heldSince = -1.0;
    }
  }
  double read(double now) const {
    return now - heldTotal - (heldSince >= 0.0 ? now - heldSince : 0.0);
  }
};

struct State {
  bool paused = false;
  bool focusPaused = false;
  float masterVolume = 1.0f;
  std::function<double()> timeSource;
  HoldableClock game;
  HoldableClock interface;
};

State& state() {
  static State s;
  return s;
}

double steadySeconds() {
  using namespace std::chrono;
  static const steady_clock::time_point origin = steady_clock::now();
  return duration<double>(steady_clock::now() - origin).count();
}

void updateClocks() {
  State& s = state();
  const double now = Audio::realTime();
  // Either flag holds the game clock, so lifting one pause while the other is on leaves it
  // stopped.
  s.game.setHeld(s.paused || s.focusPaused, now);
  s.interface.setHeld(s.focusPaused, now);
  if (AudioSystem* system = AudioSystem::instance()) system->applyPauseState();
}

}  // namespace

void Audio::setPaused(bool paused) {
  if (state().paused == paused) return;
  state().paused = paused;
  updateClocks();
}

bool Audio::isPaused() {
  return state().paused;
}

void Audio::setFocusPaused(bool paused) {
  if (state().focusPaused == paused) return;
  state().focusPaused = paused;
  updateClocks();
}

bool Audio::isFocusPaused() {
  return state().focusPaused;
}

void Audio::setMasterVolume(float volume) {
  state().masterVolume = std::clamp(volume, 0.0f, 1.0f);
  if (AudioSystem* system = AudioSystem::instance()) system->applyVolumes();
}

float Audio::masterVolume() {
  return state().masterVolume;
}

double Audio::realTime() {
  const State& s = state();
  return s.timeSource ? s.timeSource() : steadySeconds();
}

double Audio::gameAudioTime() {
  return state().game.read(realTime());
}

double Audio::interfaceAudioTime() {
  return state().interface.read(realTime());
}

void Audio::setTimeSource(std::function<double()> source) {
  State& s = state();
  s.timeSource = std::move(source);
  // Held times measured on the old source mean nothing on the new one. updateClocks then holds the
  // fresh clocks again if a pause is still on.
  s.game = {};
  s.interface = {};
  updateClocks();
}

void Audio::reset() {
  State& s = state();
  s.paused = false;
  s.focusPaused = false;
  s.masterVolume = 1.0f;
  setTimeSource(nullptr);
  if (AudioSystem* system = AudioSystem::instance()) system->applyVolumes();
}

}  // namespace dq
