#pragma once
// The ears of the scene: put one on the camera object.

#include <glm/vec3.hpp>

#include "engine/audio/spatial_mix.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq {

/// Positioned sounds are heard from the first enabled listener on an active object; with none
/// they play at full volume in the centre.
class AudioListener : public Component {
 public:
  ~AudioListener() override;
  /// The listener of `world` that positioned sounds are heard from, or nullptr.
  static AudioListener* heardIn(World& world);
  /// How a sound at `position` (world space) reaches the listener of `world`; full volume in the
  /// centre when there is none.
  static SpatialMix mixAt(World& world, glm::vec3 position, float minDistance, float maxDistance);

  void onEnable() override;
  void onDisable() override;

  static void reflect(ClassBuilder<AudioListener>& c);
};

}  // namespace dq
