#pragma once
// A seeded autopilot that plays a vehicle shooter the way a steady human player does: from what
// the screen and the radar show, through the same sticks and buttons, with a reaction time and an
// aim that wanders a little. It knows nothing of the running game: it is handed a plain view of
// what is seen each frame and returns the controls to hold.

#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "toolkit/kit_random.h"

namespace dq::kit {

/// A box seen from above: centre and half sizes along its own x and z axes (world metres), `axisX`
/// the unit direction of its own x across the ground, and the height of its top.
struct AutopilotBox {
  glm::vec2 centre{0.0f};
  glm::vec2 half{0.5f};
  glm::vec2 axisX{1.0f, 0.0f};
  float bottom = 0.0f;
  float top = 1.0f;
  /// True when (x, z) lies inside the box grown by `margin` on every side.
  bool contains(glm::vec2 p, float margin) const;
};

/// Something the player can shoot at, where it is seen now.
struct AutopilotTarget {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
};

/// A parking place: on the floor a pad to stop on, high up a ring to hold inside.
struct AutopilotPad {
  AutopilotBox area;
  bool goal = false;  ///< parking here wins the level (else it is a task on the way)
  bool used = false;  ///< a task done here already
};

/// What the player sees in one frame. Everything is optional: an empty view is a blank screen.
struct AutopilotView {
  double time = 0.0;  ///< real seconds; the reaction delay runs on it

  // ---- the interface ----
  bool startButton = false;   ///< the briefing's START button is on screen
  bool resultPanel = false;   ///< a result panel (won, failed, time over) is up
  bool pausePanel = false;    ///< the pause panel is up
  bool controlsShown = false; ///< the level's sticks and buttons are on screen
  bool flying = false;        ///< the flying controls are the ones shown
  bool modeButtonPulsing = false;  ///< the ride/fly button pulses: the level asks to switch
  bool parkingBar = false;    ///< the parking bar is shown (standing on a pad or in a ring)
  float countdown = 0.0f;     ///< seconds on the countdown label

  // ---- the player's own vehicle ----
  bool hasVehicle = false;
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 velocity{0.0f};

  // ---- what the weapons do, as a player learns it (0: no such weapon) ----
  float gunSpeed = 0.0f, gunRange = 0.0f;        ///< rounds' speed (m/s) and reach (m)
  float rocketSpeed = 0.0f, rocketRange = 0.0f;  ///< rockets' speed and reach
  bool rocketsHome = false;                      ///< rockets lock on here

  // ---- the world ----
  std::vector<AutopilotTarget> enemies;  ///< on screen or on the radar
  std::vector<AutopilotPad> pads;
  bool hasFinish = false;
  AutopilotBox finish;  ///< the finish gate's opening
  /// Deadly ground (brine) and solid things in the way; they do not move, so views share them.
  std::shared_ptr<const std::vector<AutopilotBox>> hazards, obstacles;
};

/// The controls the autopilot holds for the coming frame.
struct AutopilotControls {
  float horizontal = 0.0f, vertical = 0.0f, mouseX = 0.0f, mouseY = 0.0f;
  bool fire1 = false, fire2 = false, mode = false, brake = false, submit = false;
  bool operator==(const AutopilotControls&) const = default;
};

class Autopilot {
 public:
  enum class Mode {
    Play,  ///< plays to win, the quickest way it sees
    Hunt,  ///< plays to win by destroying the enemies only (no pads, no finish)
    Idle,  ///< presses START, then touches nothing
  };

  explicit Autopilot(uint32_t seed = 1, Mode mode = Mode::Play);

  /// Takes in this frame's view (seen `reactionTime()` later) and returns the controls to hold.
  AutopilotControls step(const AutopilotView& view, float dt);

  uint32_t seed() const { return seed_; }
  Mode mode() const { return mode_; }
  float reactionTime() const { return reaction_; }
  /// The view the last step acted on (the one seen a reaction time ago).
  const AutopilotView* perceived() const { return seen_.empty() ? nullptr : &seen_.front(); }

 private:
  enum class Goal { None, Hunt, Search, Park, Finish };
  struct Plan {
    Goal goal = Goal::None;
    glm::vec3 point{0.0f};
    int target = -1;  // index into the perceived enemies
  };

  AutopilotControls play(const AutopilotView& v, float dt);
  Plan choose(const AutopilotView& v) const;
  void ride(const AutopilotView& v, const Plan& plan, glm::vec3 self, float dt, AutopilotControls& c);
  void drive(const AutopilotView& v, const Plan& plan, glm::vec3 self, float dt, AutopilotControls& c);
  void fly(const AutopilotView& v, const Plan& plan, glm::vec3 self, float dt, AutopilotControls& c);
  void fireAt(const AutopilotView& v, glm::vec3 self, AutopilotControls& c);
  bool blocked(const AutopilotView& v, glm::vec2 p) const;
  bool nearHazard(const AutopilotView& v, glm::vec2 p, float margin) const;
  bool clearLine(const AutopilotView& v, glm::vec2 from, glm::vec2 to) const;
  /// The way to `to` around what is in the way, as corner points; false when there is none.
  bool findPath(const AutopilotView& v, glm::vec2 from, glm::vec2 to);
  /// Where to steer for now on the way from `from` to `to`.
  glm::vec2 wayPoint(const AutopilotView& v, glm::vec2 from, glm::vec2 to);
  glm::vec3 lead(const AutopilotView& v, int target, glm::vec3 self, float speed) const;

  uint32_t seed_;
  Mode mode_;
  KitRandom random_;
  float reaction_ = 0.25f;
  std::deque<AutopilotView> seen_;  // front: the view acted on
  std::vector<glm::vec3> lastEnemies_;
  double lastEnemiesTime_ = -1.0;
  glm::vec3 lastSeen_{0.0f};  // where an enemy was seen last, and when
  double lastSeenAt_ = -1.0;
  std::vector<glm::vec3> enemyVelocity_;
  // aim wander, radians
  glm::vec2 wander_{0.0f};
  // briefing and mode button
  double startSeenAt_ = -1.0;
  bool submitHeld_ = false;
  double modeSeenAt_ = -1.0;
  double modePressedAt_ = -1e9;
  // riding: getting unstuck
  float stuckFor_ = 0.0f;
  float reverseFor_ = 0.0f;
  float reverseSteer_ = 1.0f;
  // the way around what is in the way
  std::vector<glm::vec2> path_;
  glm::vec2 pathGoal_{0.0f};
  double pathMadeAt_ = -1e9;
  double now_ = 0.0;
  // flying: a pass at the target, then away to turn for the next one
  bool extending_ = false;
  uint64_t tick_ = 0;
};

}  // namespace dq::kit
