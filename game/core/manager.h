#pragma once
// The state of the level being played and the garage's one-shot camera requests.

#include <cstdint>
#include <glm/vec4.hpp>

#include "engine/reflect/class_info.h"

namespace game {

/// One process-wide object, created by the first Instance() read and never destroyed or saved;
/// its values last across scene loads. Level start resets the level fields; the garage camera
/// clears the requests it consumes. Main thread only; no lock.
class Manager {
 public:
  /// The one Manager (created on first read; owned by the class, never freed).
  static Manager* Instance();

  Manager(const Manager&) = delete;  // deleted on purpose: there is only the one instance
  Manager& operator=(const Manager&) = delete;

  bool levelComplete = false;  ///< the current level has been completed
  bool pause = false;          ///< the level is paused
  bool gameOver = false;       ///< the level has been lost
  bool fromTyre = false;       ///< garage request: camera turn angle 12 degrees, then cleared
  bool fromPaint = false;  ///< garage request: turn angle -18 degrees (only when fromTyre is clear)
  bool fromTyreRot = false;   ///< garage request: tilt angle -15 degrees, then cleared
  bool fromPaintRot = false;  ///< garage request: tilt 1.2 degrees (only when fromTyreRot is clear)
  bool isFly = false;         ///< the player is flying (true) or riding (false)
  int32_t enemyKilled = 0;    ///< enemies destroyed in this level
  int32_t totalEnemy = 0;     ///< enemies to destroy in this level
  glm::vec4 bodyMainColor{
      0.0f};  ///< body colour (RGBA, 0 to 1) for the car-colour applier; stays zero

  /// The level has been won or lost.
  bool levelEnded() const { return levelComplete || gameOver; }
  /// The level's clock runs: neither ended nor paused (the briefing is the caller's to check).
  bool levelRunning() const { return !pause && !levelEnded(); }

  /// Every field by its name, so the automation host can read and write `Manager.enemyKilled`.
  static void reflect(dq::ClassBuilder<Manager>& c);

 private:
  Manager() = default;

  static inline Manager* _Instance = nullptr;  // the one instance; none until the first read
};

}  // namespace game
