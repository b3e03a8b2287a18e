#pragma once
// What the player of a level sees, put into the autopilot's view: the panels and buttons on screen,
// the countdown, the player's vehicle, the enemies on screen or on the radar, the pads, the ring,
// the finish, the brine pools and what stands in the way. It only reads the running level.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "toolkit/autopilot.h"
#include "toolkit/weapon_launcher.h"

namespace dq {
class GameObject;
}  // namespace dq

namespace game {

class AutopilotEyes {
 public:
  /// The view of this moment (`time`: real seconds). Outside a level, an empty view.
  dq::kit::AutopilotView see(double time);

 private:
  void learnLevel(dq::GameObject& level);

  dq::Ref<dq::GameObject> level_;  // the level whose fixed things are learnt
  std::shared_ptr<std::vector<dq::kit::AutopilotBox>> hazards_, obstacles_;
  std::vector<dq::Ref<dq::GameObject>> pads_, enemies_;
  dq::Ref<dq::GameObject> finish_;
  dq::Ref<dq::GameObject> weaponsOf_;  // the vehicle whose weapons are learnt
  float gunSpeed_ = 0.0f, gunRange_ = 0.0f, rocketSpeed_ = 0.0f, rocketRange_ = 0.0f;
  dq::Ref<dq::kit::WeaponLauncher> rockets_;  // its rocket launcher, whose lock the player sees
};

}  // namespace game
