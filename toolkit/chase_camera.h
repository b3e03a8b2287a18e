#pragma once
// A camera rig that chases a vehicle: it stays behind and above it, follows it with a smoothing
// lag and keeps looking at it.

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

namespace dq::kit {

/// Each late step: the wanted place is `distance` behind the target along its heading (its
/// forward axis laid flat) and `height` above it. The rig's offset from the target moves toward
/// that with the time constant `smoothTime` (so it keeps up with the target however fast it goes
/// and swings round behind it after a turn); then it looks at the point `lookHeight` above the
/// target. It snaps straight to the wanted place on its first step, after being enabled again, and
/// when the target has jumped more than `snapDistance` since the last step (a respawn, a swap of
/// vehicles). Game time: a time scale of 0 holds the swing.
class ChaseCamera : public Component {
 public:
  Ref<GameObject> target;            ///< followed object; none or hidden: searched by targetTag
  std::string targetTag = "Player";  ///< the first active object with this tag; empty: no search
  float distance = 7.0f;             ///< metres behind the target
  float height = 3.0f;               ///< metres above the target's origin
  float lookHeight = 1.0f;           ///< metres above the target's origin that the rig looks at
  float smoothTime = 0.2f;           ///< seconds to close 63 % of an offset change; 0: rigid
  float snapDistance = 12.0f;        ///< metres of target motion in one step that count as a jump

  /// The object chased at the last late step, or nullptr.
  GameObject* chased() const { return chased_.get(); }

  void onEnable() override;
  void lateUpdate() override;

  static void reflect(ClassBuilder<ChaseCamera>& c);

 private:
  GameObject* findTarget();
  Ref<GameObject> chased_;
  glm::vec3 lastTargetPosition_{0.0f};
  glm::vec3 offset_{0.0f};  // from the target to the rig, world axes
  glm::vec3 heading_{0.0f, 0.0f, 1.0f};
  bool placed_ = false;
};

}  // namespace dq::kit
