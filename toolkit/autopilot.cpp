#include "toolkit/autopilot.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace dq::kit {

namespace {

constexpr float kPi = 3.14159265f;

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

float clampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }

// Signed angle (radians) from `forward` to `want` across the ground, positive to the right.
float turnTo(glm::vec3 forward, glm::vec3 right, glm::vec2 want) {
  const glm::vec2 f = flat(forward), r = flat(right);
  return std::atan2(glm::dot(want, r), glm::dot(want, f));
}


// Half-life smoothing toward a random walk: the aim drifts a degree or so and comes back.
float wanderStep(float value, float dt, float sigma, KitRandom& random) {
  constexpr float kReturn = 0.8f;  // 1/s
  const float noise = (random.unit() + random.unit() + random.unit() - 1.5f) * 2.0f;
  return value - value * kReturn * dt + sigma * std::sqrt(2.0f * kReturn * dt) * noise;
}

// Within the riding player's reach: stop close in front of the pad's middle, drive through the
// finish's middle.
constexpr float kParkedWithin = 1.2f;
constexpr float kObstacleMargin = 1.7f;
constexpr float kHazardMargin = 4.0f;
// Hunting on the floor: within this distance of the target, slow down to this speed (m/s).
constexpr float kEngageDistance = 55.0f;
constexpr float kEngageSpeed = 7.0f;
constexpr float kNearHazardSpeed = 10.0f;
constexpr double kSearchTime = 20.0;  // seconds an enemy out of sight is looked for where it went
constexpr float kVehicleHalf = 1.3f;
constexpr float kShoreDistance = 8.0f;  // metres from the brine a fight is held at
constexpr float kReflexTime = 0.7f;  // seconds ahead the quad's path is checked for brine  // metres from the quad's middle to its furthest corner

}  // namespace

bool AutopilotBox::contains(glm::vec2 p, float margin) const {
  const glm::vec2 d = p - centre;
  const glm::vec2 axisZ{-axisX.y, axisX.x};
  return std::fabs(glm::dot(d, axisX)) <= half.x + margin && std::fabs(glm::dot(d, axisZ)) <= half.y + margin;
}

Autopilot::Autopilot(uint32_t seed, Mode mode)
    : seed_(seed), mode_(mode), random_(seed * 2654435761u + 0x5bd1e995u) {
  // Each seed is a slightly different player: a reaction time of 0.22 to 0.28 s.
  reaction_ = random_.range(0.22f, 0.28f);
}

AutopilotControls Autopilot::step(const AutopilotView& view, float dt) {
  ++tick_;
  seen_.push_back(view);
  // The front is the newest view that is at least a reaction time old.
  while (seen_.size() > 1 && seen_[1].time <= view.time - double(reaction_)) seen_.pop_front();
  const AutopilotView& v = seen_.front();
  AutopilotControls c;
  if (v.time > view.time - double(reaction_) + 1e-6) return c;  // nothing seen long enough yet
  if (v.resultPanel || v.pausePanel) return c;  // the level is over (or paused): hands off

  // The briefing: once START has been on screen for a moment, press "Submit" for one frame.
  if (v.startButton) {
    if (startSeenAt_ < 0.0) startSeenAt_ = v.time;
    if (!submitHeld_ && v.time - startSeenAt_ >= 0.3) {
      submitHeld_ = true;
      c.submit = true;
    }
    return c;
  }
  submitHeld_ = false;
  startSeenAt_ = -1.0;
  if (mode_ == Mode::Idle || !v.controlsShown || !v.hasVehicle) return c;
  return play(v, dt);
}

AutopilotControls Autopilot::play(const AutopilotView& v, float dt) {
  AutopilotControls c;
  // How each enemy moved since the last view acted on.
  enemyVelocity_.assign(v.enemies.size(), glm::vec3(0.0f));
  if (lastEnemiesTime_ >= 0.0 && v.time > lastEnemiesTime_) {
    const float span = float(v.time - lastEnemiesTime_);
    for (size_t i = 0; i < v.enemies.size(); ++i) {
      float best = 9.0f;
      for (glm::vec3 p : lastEnemies_) {
        const glm::vec3 d = v.enemies[i].position - p;
        const float d2 = glm::dot(d, d);
        if (d2 < best) {
          best = d2;
          enemyVelocity_[i] = d / span;
        }
      }
    }
  }
  if (v.time > lastEnemiesTime_) {
    lastEnemies_.clear();
    for (const AutopilotTarget& e : v.enemies) lastEnemies_.push_back(e.position);
    lastEnemiesTime_ = v.time;
  }
  wander_.x = wanderStep(wander_.x, dt, glm::radians(1.2f), random_);
  wander_.y = wanderStep(wander_.y, dt, glm::radians(0.8f), random_);

  // The level asks to switch (the pulsing button): press "Mode" once it has been seen a moment.
  if (v.modeButtonPulsing && !v.flying) {
    if (modeSeenAt_ < 0.0) modeSeenAt_ = v.time;
    if (v.time - modeSeenAt_ >= 0.2 && v.time - modePressedAt_ > 1.5) {
      c.mode = true;  // for one frame: a tap
      modePressedAt_ = v.time;
    }
  } else {
    modeSeenAt_ = -1.0;
  }

  // Where the vehicle is now: what was seen, carried on by how it was moving (the player knows
  // what their own hands did).
  const glm::vec3 self = v.position + v.velocity * reaction_;
  now_ = v.time;
  if (!v.enemies.empty()) {
    lastSeen_ = v.enemies.front().position;
    lastSeenAt_ = v.time;
  }
  const Plan plan = choose(v);
  if (v.flying) fly(v, plan, self, dt, c);
  else ride(v, plan, self, dt, c);
  fireAt(v, self, c);
  return c;
}

Autopilot::Plan Autopilot::choose(const AutopilotView& v) const {
  Plan plan;
  if (!v.flying && mode_ == Mode::Play) {
    // A finish or a winning pad on the floor is the quicker way to the end.
    if (v.hasFinish && v.finish.bottom < 2.0f) {
      plan.goal = Goal::Finish;
      plan.point = {v.finish.centre.x, v.finish.bottom, v.finish.centre.y};
      return plan;
    }
    for (const AutopilotPad& pad : v.pads) {
      if (!pad.goal || pad.used || pad.area.bottom > 2.0f) continue;
      plan.goal = Goal::Park;
      plan.point = {pad.area.centre.x, pad.area.bottom, pad.area.centre.y};
      return plan;
    }
  }
  // Otherwise hunt: the nearest enemy, the ones ahead first; with none in sight, where one was
  // seen last.
  float best = 1e9f;
  for (size_t i = 0; i < v.enemies.size(); ++i) {
    const glm::vec3 to = v.enemies[i].position - v.position;
    const float distance = glm::length(to);
    const float off = std::fabs(turnTo(v.forward, v.right, flat(to)));
    const float cost = distance + off * 12.0f;
    if (cost < best) {
      best = cost;
      plan.goal = Goal::Hunt;
      plan.target = int(i);
      plan.point = v.enemies[i].position;
    }
  }
  if (plan.goal == Goal::None && lastSeenAt_ >= 0.0 && v.time - lastSeenAt_ < kSearchTime &&
      glm::length(flat(lastSeen_ - v.position)) > 8.0f) {
    plan.goal = Goal::Search;
    plan.point = lastSeen_;
  }
  return plan;
}

glm::vec3 Autopilot::lead(const AutopilotView& v, int target, glm::vec3 self, float speed) const {
  const glm::vec3 p = v.enemies[size_t(target)].position + enemyVelocity_[size_t(target)] * reaction_;
  if (speed <= 0.0f) return p;
  const float t = glm::length(p - self) / speed;
  return p + enemyVelocity_[size_t(target)] * t;
}

bool Autopilot::blocked(const AutopilotView& v, glm::vec2 p) const {
  if (v.flying) return false;
  // Hunting for the quota, the finish is driven round, not through.
  if (mode_ == Mode::Hunt && v.hasFinish && v.finish.contains(p, kObstacleMargin)) return true;
  if (v.hazards)
    for (const AutopilotBox& b : *v.hazards)
      if (b.contains(p, kHazardMargin)) return true;
  if (v.obstacles)
    for (const AutopilotBox& b : *v.obstacles)
      if (b.bottom < 1.5f && b.contains(p, kObstacleMargin)) return true;
  return false;
}

bool Autopilot::nearHazard(const AutopilotView& v, glm::vec2 p, float margin) const {
  if (v.hazards)
    for (const AutopilotBox& b : *v.hazards)
      if (b.contains(p, margin)) return true;
  return false;
}

bool Autopilot::clearLine(const AutopilotView& v, glm::vec2 from, glm::vec2 to) const {
  if (v.flying) return true;
  const float length = glm::length(to - from);
  if (length < 1.0f) return true;
  const glm::vec2 dir = (to - from) / length;
  // Only the boxes near the line are looked at along it.
  auto near = [&](const AutopilotBox& b, float margin) {
    const float along = std::clamp(glm::dot(b.centre - from, dir), 0.0f, length);
    return glm::length(b.centre - (from + dir * along)) <= glm::length(b.half) + margin;
  };
  auto crosses = [&](const AutopilotBox& b, float margin) {
    if (!near(b, margin)) return false;
    for (float s = 1.0f; s < length; s += 0.75f)
      if (b.contains(from + dir * s, margin)) return true;
    return false;
  };
  if (v.hazards)
    for (const AutopilotBox& b : *v.hazards)
      if (crosses(b, kHazardMargin)) return false;
  if (v.obstacles)
    for (const AutopilotBox& b : *v.obstacles)
      if (b.bottom < 1.5f && crosses(b, kObstacleMargin)) return false;
  if (mode_ == Mode::Hunt && v.hasFinish && crosses(v.finish, kObstacleMargin)) return false;
  return true;
}

bool Autopilot::findPath(const AutopilotView& v, glm::vec2 from, glm::vec2 to) {
  path_.clear();
  // A grid over both ends and some room around them; cells whose middle is too close to brine or
  // to something solid are shut.
  const glm::vec2 lo = glm::min(from, to) - glm::vec2(30.0f), hi = glm::max(from, to) + glm::vec2(30.0f);
  const float cell = std::max(1.5f, std::max(hi.x - lo.x, hi.y - lo.y) / 120.0f);
  const int w = int((hi.x - lo.x) / cell) + 1, h = int((hi.y - lo.y) / cell) + 1;
  std::vector<uint8_t> shut(size_t(w * h), 0);
  auto mark = [&](const std::vector<AutopilotBox>* boxes, float margin, bool onlyLow) {
    if (!boxes) return;
    for (const AutopilotBox& b : *boxes) {
      if (onlyLow && b.bottom >= 1.5f) continue;
      const float r = glm::length(b.half) + margin;
      const int x0 = std::max(0, int((b.centre.x - r - lo.x) / cell)), x1 = std::min(w - 1, int((b.centre.x + r - lo.x) / cell));
      const int y0 = std::max(0, int((b.centre.y - r - lo.y) / cell)), y1 = std::min(h - 1, int((b.centre.y + r - lo.y) / cell));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const glm::vec2 p = lo + glm::vec2(float(x) + 0.5f, float(y) + 0.5f) * cell;
          uint8_t& c = shut[size_t(y * w + x)];
          // Inside (with the quad's own size): no way through; close by: only when there is no other.
          if (b.contains(p, kVehicleHalf)) c = 2;
          else if (c == 0 && b.contains(p, margin)) c = 1;
        }
    }
  };
  mark(v.hazards.get(), kHazardMargin, false);
  mark(v.obstacles.get(), kObstacleMargin, true);
  if (mode_ == Mode::Hunt && v.hasFinish) {
    const std::vector<AutopilotBox> finish{v.finish};
    mark(&finish, kObstacleMargin, false);
  }
  auto index = [&](glm::vec2 p) {
    const int x = std::clamp(int((p.x - lo.x) / cell), 0, w - 1), y = std::clamp(int((p.y - lo.y) / cell), 0, h - 1);
    return y * w + x;
  };
  const int start = index(from), goal = index(to);
  shut[size_t(start)] = shut[size_t(goal)] = 0;
  std::vector<float> cost(size_t(w * h), 1e30f);
  std::vector<int> came(size_t(w * h), -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  auto guess = [&](int i) {
    const float dx = std::fabs(float(i % w - goal % w)), dy = std::fabs(float(i / w - goal / w));
    return std::max(dx, dy) + 0.414f * std::min(dx, dy);
  };
  cost[size_t(start)] = 0.0f;
  open.push({guess(start), start});
  bool found = false;
  while (!open.empty()) {
    const auto [f, i] = open.top();
    open.pop();
    if (i == goal) {
      found = true;
      break;
    }
    if (f - guess(i) > cost[size_t(i)] + 1e-3f) continue;  // a stale entry
    const int x = i % w, y = i / w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int n = ny * w + nx;
        if (shut[size_t(n)] == 2) continue;
        const float step = (dx != 0 && dy != 0 ? 1.414f : 1.0f) * (shut[size_t(n)] == 1 ? 8.0f : 1.0f);
        const float c = cost[size_t(i)] + step;
        if (c >= cost[size_t(n)]) continue;
        cost[size_t(n)] = c;
        came[size_t(n)] = i;
        open.push({c + guess(n), n});
      }
  }
  if (!found) return false;
  std::vector<glm::vec2> cells;
  for (int i = goal; i != -1; i = came[size_t(i)])
    cells.push_back(lo + glm::vec2(float(i % w) + 0.5f, float(i / w) + 0.5f) * cell);
  std::reverse(cells.begin(), cells.end());
  cells.front() = from;
  cells.back() = to;
  // Only the corners: skip every point that can be seen past.
  path_.push_back(from);
  for (size_t k = 1; k < cells.size(); ++k) {
    if (k + 1 < cells.size() && clearLine(v, path_.back(), cells[k + 1])) continue;
    path_.push_back(cells[k]);
  }
  return true;
}

glm::vec2 Autopilot::wayPoint(const AutopilotView& v, glm::vec2 from, glm::vec2 to) {
  if (clearLine(v, from, to)) {
    path_.clear();
    return to;
  }
  // Planned again when the goal has moved on or the plan is old (the player looks again).
  if (path_.empty() || glm::length(to - pathGoal_) > 4.0f || now_ - pathMadeAt_ > 2.0) {
    pathGoal_ = to;
    pathMadeAt_ = now_;
    if (!findPath(v, from, to)) return from;  // no way there: stay
  }
  // The furthest corner ahead that can be driven to straight.
  glm::vec2 aim = path_.size() > 1 ? path_[1] : to;
  for (size_t k = path_.size(); k-- > 1;)
    if (clearLine(v, from, path_[k])) {
      aim = path_[k];
      break;
    }
  return aim;
}

void Autopilot::ride(const AutopilotView& v, const Plan& plan, glm::vec3 self, float dt, AutopilotControls& c) {
  drive(v, plan, self, dt, c);
  // The reflex of a careful player: brine where the quad will be in a moment means brake now.
  if (!v.hazards) return;
  const glm::vec2 soon = flat(self) + flat(v.velocity) * kReflexTime;
  for (const AutopilotBox& b : *v.hazards)
    if (b.contains(soon, kVehicleHalf + 1.0f)) {
      c.vertical = 0.0f;
      c.brake = true;
      return;
    }
}

void Autopilot::drive(const AutopilotView& v, const Plan& plan, glm::vec3 self, float dt, AutopilotControls& c) {
  const float speed = glm::dot(v.velocity, v.forward);
  glm::vec3 goal = plan.point;
  if (plan.goal == Goal::Hunt) goal = lead(v, plan.target, self, v.gunSpeed);
  if (plan.goal == Goal::None) {
    c.brake = true;  // nothing to go for: wait for the enemies to come back into sight
    return;
  }
  // A target over or by the brine is fought from well back on the shore (a ram throws the quad a
  // few metres): go no further than the last spot that far from it.
  bool atShore = false;
  if ((plan.goal == Goal::Hunt || plan.goal == Goal::Search) && v.hazards) {
    glm::vec2 g = flat(goal);
    const glm::vec2 back = flat(self) - g;
    const float length = glm::length(back);
    for (float s = 0.0f; s < length && nearHazard(v, g, kShoreDistance); s += 1.0f)
      g = flat(goal) + back * (s / length);
    if (g != flat(goal)) {
      atShore = glm::length(g - flat(self)) < 3.0f;
      goal = {g.x, goal.y, g.y};
    }
  }
  const glm::vec2 to = flat(goal) - flat(self);
  const float distance = glm::length(to);
  if (atShore && plan.goal == Goal::Search) {
    c.brake = true;  // looked for as far as the shore: wait there
    return;
  }
  if (atShore) {
    // Held on the shore: turn to face the target, creeping forward where that is dry (else
    // backing off where that is), then stand and shoot.
    const glm::vec3 target = lead(v, plan.target, self, v.gunSpeed);
    const float face = turnTo(v.forward, v.right, flat(target) - flat(self));
    if (std::fabs(face) < glm::radians(8.0f)) {
      c.brake = true;
      return;
    }
    const bool dryAhead = !nearHazard(v, flat(self) + flat(v.forward) * 4.0f, kHazardMargin);
    const bool dryBehind = !nearHazard(v, flat(self) - flat(v.forward) * 4.0f, kHazardMargin);
    if (!dryAhead && !dryBehind) {
      c.brake = true;
      return;
    }
    c.vertical = dryAhead ? 0.35f : -0.35f;
    c.horizontal = (dryAhead ? 1.0f : -1.0f) * (face > 0.0f ? 1.0f : -1.0f);
    return;
  }

  if (plan.goal == Goal::Park && distance < kParkedWithin + 0.4f) {
    c.brake = true;  // on the pad: stand still until the bar is full
    return;
  }
  const glm::vec2 heading = wayPoint(v, flat(self), flat(goal)) - flat(self);
  if (glm::length(heading) < 1e-3f) {
    c.brake = true;
    return;
  }
  const float err = turnTo(v.forward, v.right, heading);

  // Stuck against something: back off, turned the other way, then try again.
  if (reverseFor_ > 0.0f) {
    reverseFor_ -= dt;
    c.vertical = -1.0f;
    c.horizontal = reverseSteer_;
    return;
  }
  if (std::fabs(speed) < 1.0f) stuckFor_ += dt;
  else stuckFor_ = 0.0f;
  if (stuckFor_ > 1.5f && !nearHazard(v, flat(self) - flat(v.forward) * 3.0f, kHazardMargin)) {
    stuckFor_ = 0.0f;
    reverseFor_ = 1.2f;
    reverseSteer_ = err > 0.0f ? -1.0f : 1.0f;
  }

  c.horizontal = clampUnit(err / glm::radians(25.0f));
  float throttle = 1.0f;
  if (plan.goal == Goal::Park) {
    // Slow down toward the pad so it stops on it.
    const float wantSpeed = std::clamp(distance * 0.9f, 2.0f, 20.0f);
    throttle = speed < wantSpeed ? 1.0f : 0.0f;
    if (speed > wantSpeed + 2.5f) c.brake = true;
  } else if (plan.goal == Goal::Hunt && distance < kEngageDistance) {
    // In reach: slow enough to turn with the target and hold the guns on it as it comes.
    throttle = speed < kEngageSpeed ? 0.8f : 0.0f;
    if (speed > kEngageSpeed + 4.0f) c.brake = true;
  }
  // Brine close by: slow, so the turn away comes in time.
  if (v.hazards && speed > kNearHazardSpeed)
    for (const AutopilotBox& b : *v.hazards)
      if (b.contains(flat(self) + flat(v.forward) * 4.0f, kHazardMargin + 3.0f)) {
        throttle = 0.0f;
        if (speed > kNearHazardSpeed + 3.0f) c.brake = true;
        break;
      }
  if (std::fabs(err) > glm::radians(45.0f) && speed > 10.0f) {
    throttle = 0.0f;  // a sharp turn: slow into it
    if (speed > 16.0f) c.brake = true;
  }
  c.vertical = throttle;
}

void Autopilot::fly(const AutopilotView& v, const Plan& plan, glm::vec3 self, float, AutopilotControls& c) {
  const float pitch = std::asin(std::clamp(v.forward.y, -1.0f, 1.0f));
  float wantPitch = 0.0f;
  glm::vec2 heading = flat(v.forward);
  // The floor and what stands on it: keep above the tallest thing close ahead.
  float floor = 5.0f;
  if (v.obstacles)
    for (const AutopilotBox& b : *v.obstacles)
      if (glm::length(b.centre - flat(self)) < 18.0f + glm::length(b.half)) floor = std::max(floor, b.top + 4.0f);

  if (plan.goal == Goal::Hunt) {
    const glm::vec3 aim = lead(v, plan.target, self, v.rocketSpeed > 0.0f ? v.rocketSpeed : v.gunSpeed);
    const glm::vec3 to = aim - self;
    const float across = glm::length(flat(to));
    if (extending_ && across > 60.0f) extending_ = false;
    if (!extending_ && (across < 14.0f || self.y < floor - 2.0f)) extending_ = true;
    if (extending_) {
      wantPitch = glm::radians(12.0f);
    } else {
      heading = flat(to);
      wantPitch = std::atan2(to.y, std::max(across, 1.0f));
      wantPitch = std::clamp(wantPitch, glm::radians(-30.0f), glm::radians(25.0f));
    }
  } else {
    wantPitch = glm::radians(5.0f);
  }
  // Near the floor the nose comes up whatever the target.
  if (self.y < floor) wantPitch = std::max(wantPitch, glm::radians(15.0f) * (floor - self.y) / 3.0f);
  if (self.y > 24.0f) wantPitch = std::min(wantPitch, glm::radians(-5.0f));
  const float err = glm::length(heading) > 1e-3f ? turnTo(v.forward, v.right, heading) : 0.0f;
  c.horizontal = clampUnit(err / glm::radians(20.0f));
  c.mouseY = clampUnit((wantPitch - pitch) / glm::radians(15.0f));
}

void Autopilot::fireAt(const AutopilotView& v, glm::vec3 self, AutopilotControls& c) {
  // The buttons are tapped: the flying bike fires once per press, the quad's guns fire while held.
  const bool tap = (tick_ & 1u) == 0u;
  for (size_t i = 0; i < v.enemies.size(); ++i) {
    for (int weapon = 0; weapon < 2; ++weapon) {
      const float speed = weapon == 0 ? v.gunSpeed : v.rocketSpeed;
      const float range = weapon == 0 ? v.gunRange : v.rocketRange;
      if (speed <= 0.0f) continue;
      const glm::vec3 aim = lead(v, int(i), self, speed);
      glm::vec3 to = aim - self;
      const float distance = glm::length(to);
      const float across = std::atan2(glm::dot(flat(to), flat(v.right)), glm::dot(flat(to), flat(v.forward))) +
                           wander_.x;
      const float up = std::atan2(to.y, glm::length(flat(to))) - std::asin(std::clamp(v.forward.y, -1.0f, 1.0f)) +
                       wander_.y;
      float cone, reach;
      if (weapon == 0) {
        cone = std::atan2(1.6f, distance) + glm::radians(1.5f);
        reach = range * 0.4f;
      } else if (v.rocketsHome) {
        cone = glm::radians(18.0f);
        reach = range * 0.5f;
      } else {
        cone = std::atan2(0.9f, distance) + glm::radians(0.5f);
        reach = range * 0.22f;
      }
      // On the floor only the bearing matters; a round fired level meets a car on the floor.
      const bool onTarget =
          std::fabs(across) < cone && (!v.flying || std::fabs(up) < std::max(cone, glm::radians(2.5f)));
      if (!onTarget || distance > reach) continue;
      bool& button = weapon == 0 ? c.fire2 : c.fire1;
      button = v.flying ? tap : true;
    }
  }
}

}  // namespace dq::kit
