#pragma once
// Process-wide sound state that game code reaches from anywhere: the global pause of game audio,
// the focus pause, the master volume and the clocks that sound positions are measured on.

#include <functional>

namespace dq {

/// Static on purpose: the level controller pauses "all game audio" without knowing who plays it,
/// and the state holds whether or not an AudioSystem is open (silent runs and tests behave the
/// same). Sound is paused while either pause holds; interface sources (AudioSource::ignorePause)
/// follow only the focus pause.
class Audio {
 public:
  /// Pauses (true) or resumes (false) all game audio: the level's pause menu and result panels.
  static void setPaused(bool paused);
  static bool isPaused();
  /// Pauses everything, interface sounds too, while the window has lost focus (the host calls it).
  static void setFocusPaused(bool paused);
  static bool isFocusPaused();
  /// True while game audio is held by either pause.
  static bool isGameAudioHeld() { return isPaused() || isFocusPaused(); }

  /// Master volume 0..1 applied on top of every source (clamped).
  static void setMasterVolume(float volume);
  static float masterVolume();

  /// Real seconds from a steady clock (or the test's time source).
  static double realTime();
  /// Real seconds during which game audio was not held: what game sources measure play time on.
  static double gameAudioTime();
  /// Real seconds during which the focus pause did not hold: the clock of interface sources.
  static double interfaceAudioTime();

  /// Replaces the steady clock (seconds; nullptr restores it) and restarts the clocks; for tests.
  static void setTimeSource(std::function<double()> source);
  /// Back to the start state: no pause, master volume 1, the steady clock.
  static void reset();
};

}  // namespace dq
