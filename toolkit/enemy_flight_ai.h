#pragma once
// Drives or flies an enemy vehicle around the battle area: chases the player, circles it when
// close, keeps off obstacles, and fires its launcher when the player is in front.

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"
#include "toolkit/kit_random.h"
#include "toolkit/weapon_launcher.h"

namespace dq::kit {

/// Needs a Rigidbody on its object (it sets the body's velocity each physics step; without one it
/// moves the transform). The battle area is the first BattleArea in the loaded scenes when it
/// starts: with a fixed floor the vehicle drives (gravity keeps it down, it only turns about the
/// vertical), otherwise it flies at `flyHeight` above the centre or at the player's height.
/// Disengaged (`engaged` false, e.g. once the fight is over) it lets go of its target, holds its
/// fire and comes to a stop within `stopTime`.
class EnemyFlightAI : public Component {
 public:
  std::string targetTag = "Player";  ///< what it hunts
  float speed = 16.0f;               ///< m/s
  float turnRate = 80.0f;            ///< degrees per second
  float battleRadius = 150.0f;       ///< metres from the centre it stays within
  float flyHeight = 10.0f;           ///< metres above the centre when flying and nothing to chase
  float circleDistance = 18.0f;      ///< within this it circles the target instead of running at it
  /// Instead of circling: run at the target with the gun on it, drive past, and turn for the next
  /// run once `runOutDistance` away (a car whose gun points ahead cannot shoot while circling).
  bool attackRuns = false;
  float runOutDistance = 40.0f;  ///< metres (flat) from the target where a run-out ends
  float avoidDistance = 8.0f;        ///< metres ahead it looks for obstacles
  /// It looks ahead for obstacles every this many physics steps (each enemy on its own step of
  /// the cycle) and steers by its last look in between; 1 looks every step.
  int avoidEvery = 3;
  float fireAngle = 12.0f;  ///< degrees across the ground: the target must be this close to ahead
  float fireRange = 70.0f;  ///< metres
  Ref<WeaponLauncher> launcher;  ///< its gun; the first launcher below it when unset
  Ref<GameObject> target;        ///< what it hunts now (found by tag)
  bool engaged = true;           ///< false: no hunting, no firing, it slows to a stop
  float stopTime = 1.0f;         ///< seconds from full speed to a stop once disengaged

  glm::vec3 centre() const { return centre_; }
  bool fixedFloor() const { return fixedFloor_; }
  /// Attack runs: driving away after a pass (false while running at the target).
  bool runningOut() const { return runningOut_; }
  /// True while the target is within fireRange and, seen from above, within fireAngle of ahead.
  /// The gun is then turned onto the target and fired (its own fire interval decides).
  bool targetInFront() const;

  void start() override;
  void fixedUpdate() override;
  void update() override;

  static void reflect(ClassBuilder<EnemyFlightAI>& c);

 private:
  glm::vec3 wantedDirection();
  /// Something solid ahead that is neither this vehicle, `t` nor the floor: a ray cast once every
  /// `avoidEvery` calls, its answer kept in between.
  bool lookForObstacle(glm::vec3 here, const GameObject* t);
  glm::vec3 centre_{0.0f};
  bool fixedFloor_ = true;
  float retargetIn_ = 0.0f;
  float pace_ = 1.0f;  // share of `speed` it moves at: 1 engaged, down to 0 when disengaged
  float circleSide_ = 1.0f;
  bool runningOut_ = false;  // attack runs: driving away from the target after a pass
  int avoidIn_ = 0;           // physics steps until the next look ahead
  bool obstacleAhead_ = false;  // what the last look ahead found
  KitRandom random_;
};

}  // namespace dq::kit
