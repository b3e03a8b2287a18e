#pragma once
// Gives the music the player's sound volume.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace game {

/// Put next to a scene's MusicPlayer: when it starts it reads GameManager1's Volume (the stored
/// "SoundVolume") into the music volume; GameManager1 passes every later change on itself. The
/// music then plays at that volume × the player's own level.
class MusicVolume : public dq::Component {
 public:
  void start() override;

  static void reflect(dq::ClassBuilder<MusicVolume>& c);
};

}  // namespace game
