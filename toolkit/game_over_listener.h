#pragma once
// Who hears that the player's vehicle died (the game's score keeper switches the HUD over).

namespace dq::kit {

/// Implemented next to dq::Component; PlayerDeath calls every one in the loaded scenes once.
class GameOverListener {
 public:
  virtual ~GameOverListener() = default;
  virtual void onPlayerDead() = 0;
};

}  // namespace dq::kit
