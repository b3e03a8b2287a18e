#pragma once
// The ears of the scene: put one on the camera object.

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

/// Positioned sounds are heard from the first enabled listener on an active object; with none
/// they play at full volume in the centre.
class AudioListener : public Component {
 public:
  ~AudioListener() override;
  /// The listener that positioned sounds are heard from, or nullptr.
  static AudioListener* current();

  void onEnable() override;
  void onDisable() override;

  static void reflect(ClassBuilder<AudioListener>& c);
};

}  // namespace dq
