#pragma once
// A camera rig that chases a vehicle: it stays behind and above it, follows it with a smoothing
// lag, keeps looking at it, comes in front of rocks that would hide it, and can be swung round
// it by a held look control.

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
///
/// Nothing solid hides the target: a ray from the look point to the rig's place through the
/// physics world (triggers, the target's own colliders and moving bodies left out) brings the rig
/// in to `clearance` in front of the first surface it meets, at once; when the view clears it eases
/// back out. The rig never goes below `floorHeight`.
///
/// Look around: while the button `lookButton` is held, the axes `lookXAxis` and `lookYAxis` swing
/// the wanted place round the target and up or down, so the view turns the way the mouse moves
/// (`lookDegrees` per unit of axis in a frame: the mouse's axes are movement per frame); let go,
/// it swings back behind in about `returnTime`.
class ChaseCamera : public Component {
 public:
  Ref<GameObject> target;            ///< followed object; none or hidden: searched by targetTag
  std::string targetTag = "Player";  ///< the first active object with this tag; empty: no search
  float distance = 7.0f;             ///< metres behind the target
  float height = 3.0f;               ///< metres above the target's origin
  float lookHeight = 1.0f;           ///< metres above the target's origin that the rig looks at
  float smoothTime = 0.2f;           ///< seconds to close 63 % of an offset change; 0: rigid
  float snapDistance = 12.0f;        ///< metres of target motion in one step that count as a jump
  float clearance = 0.4f;            ///< metres kept in front of a surface that would hide the target
  float floorHeight = 0.5f;          ///< world height the rig never goes below
  std::string lookButton;            ///< held: the look axes swing the rig; empty: no looking
  std::string lookXAxis = "Mouse X";  ///< turns the view right (positive) or left
  std::string lookYAxis = "Mouse Y";  ///< tilts the view up (positive: the rig sinks) or down
  float lookDegrees = 4.0f;           ///< degrees per unit of a look axis in one frame
  float returnTime = 0.4f;            ///< seconds to swing 63 % of the way back behind when let go

  /// The object chased at the last late step, or nullptr.
  GameObject* chased() const { return chased_.get(); }
  /// Degrees the look control has turned the view (right positive) and lifted the rig (up positive).
  float lookYaw() const { return lookYaw_; }
  float lookPitch() const { return lookPitch_; }

  void onEnable() override;
  void lateUpdate() override;

  static void reflect(ClassBuilder<ChaseCamera>& c);

 private:
  void look(float dt);
  /// Length from `pivot` toward `place` that is free of solid surfaces (target excluded).
  float freeLength(const GameObject& t, glm::vec3 pivot, glm::vec3 place);
  Ref<GameObject> chased_;
  glm::vec3 lastTargetPosition_{0.0f};
  glm::vec3 offset_{0.0f};  // from the target to the rig, world axes
  glm::vec3 heading_{0.0f, 0.0f, 1.0f};
  float lookYaw_ = 0.0f;
  float lookPitch_ = 0.0f;
  float reach_ = -1.0f;  // metres from the look point the rig is held at; below 0: unobstructed
  bool placed_ = false;
};

}  // namespace dq::kit
