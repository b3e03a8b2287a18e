#pragma once
// The garage's orbit rig: the root follows a target and turns about the vertical axis (the look
// angle), the pivot below it tilts, the camera below the pivot looks on. Drags feed it through the
// axes "Mouse X" and "Mouse Y"; the garage's panel buttons leave one-shot view requests in
// Manager, which the rig takes over on its next enabled frame, so after a scripted flight to a
// preset view it carries on from that view instead of snapping back to its old angles.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/class_info.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace game {

class FreeLookCam : public dq::Component {
 public:
  // Settings.
  float m_MoveSpeed = 1.0f;  ///< follow rate: each step moves (frame time × this) of the way
  float m_TurnSpeed = 1.5f;  ///< degrees of look or tilt per unit of axis input
  float m_TurnSmoothing =
      0.0f;                   ///< above 0: turns ease toward their targets at this rate per second
  float m_TiltMax = 75.0f;    ///< largest tilt, degrees
  float m_TiltMin = 45.0f;    ///< the tilt never goes below minus this, degrees
  bool m_LockCursor = false;  ///< lock and hide the mouse pointer while enabled
  bool m_VerticalAutoReturn = false;  ///< vertical input sets the tilt directly, 0 when let go
  dq::Ref<dq::GameObject> m_Target;   ///< followed object; none: the active one tagged "Player"
  bool m_AutoTargetPlayer = true;     ///< look for the active "Player" when the target is gone
  int32_t m_UpdateType =
      0;  ///< when it follows: 0 every physics step, 1 after each frame, 2 on ManualUpdate

  // Run-time state.
  float m_LookAngle = 0.0f;                    ///< degrees about the vertical axis
  float m_TiltAngle = 0.0f;                    ///< degrees of pivot tilt
  glm::vec3 m_PivotEulers{0.0f};               ///< the pivot's rotation at creation, degrees
  glm::quat m_PivotTargetRot{1, 0, 0, 0};      ///< where the pivot's local rotation is headed
  glm::quat m_TransformTargetRot{1, 0, 0, 0};  ///< where the root's local rotation is headed
  dq::Ref<dq::Camera> m_Cam;                   ///< the camera below the rig, found at creation
  dq::Ref<dq::GameObject> m_Pivot;             ///< the camera's parent, which tilts
  dq::Ref<dq::Rigidbody> targetRigidbody;      ///< the target's body, if any

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;
  void lateUpdate() override;
  void onDisable() override;
  /// One follow step now, for the update type 2 ("only when asked").
  void ManualUpdate();

  static void reflect(dq::ClassBuilder<FreeLookCam>& c);

 private:
  void followTarget(float deltaTime);
  void findAndTargetPlayer();
  void handleRotationMovement();
};

}  // namespace game
