/*
 * Drives an orbit camera rig in which the root follows a target and takes the yaw, while the
 * camera's parent, the pivot, takes the tilt. awake finds the camera and pivot and records their
 * starting rotations. On each unpaused frame, update turns input and the one-shot requests in
 * Manager into two angles and eases the rig toward them. Following is separate and runs from the
 * hook that m_UpdateType selects.
 */
#include "game/garage/free_look_cam.h"

#include <algorithm>
#include <glm/common.hpp>
#include <limits>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/core/manager.h"

namespace game {

namespace {

// Spherical step from `from` toward `to` by `t`, clamped to 0..1 as the rig's easing expects.
glm::quat slerpClamped(glm::quat from, glm::quat to, float t) {
  // On a long frame a smoothing of 10 over 0.2 s gives 2, which without the clamp would turn past
  // the goal.
  return glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

void FreeLookCam::awake() {
  m_Cam = nullptr;
  // The search starts at the children, and the first one that yields a camera wins.
  for (dq::GameObject* child : gameObject().children())
    if (auto* cam = child->getComponentInChildren<dq::Camera>(true)) {
      m_Cam = cam;
      break;
    }
  // The rig needs an object between root and camera. With the camera directly below the root, the
  // pivot would be the root itself, and tilt and yaw would both be written to it.
  m_Pivot = m_Cam ? m_Cam->gameObject().parent() : nullptr;
  if (!m_Pivot)
    dq::Log::warning("FreeLookCam on " + gameObject().path() +
                     ": no camera below the rig; it turns the root only");
  if (dq::Input* input = world().service<dq::Input>()) input->setCursorLocked(m_LockCursor);
  if (dq::GameObject* pivot = m_Pivot.get()) {
    // The pivot's starting yaw and roll are kept because handleRotationMovement replaces only its
    // tilt.
    m_PivotEulers = pivot->transform().eulerAngles();
    m_PivotTargetRot = pivot->transform().localRotation();
  }
  m_TransformTargetRot = transform().localRotation();
}

void FreeLookCam::start() {
  if (m_AutoTargetPlayer) findAndTargetPlayer();
}

void FreeLookCam::findAndTargetPlayer() {
  if (dq::GameObject* player = world().findWithTag("Player")) {
    m_Target = player;
    targetRigidbody = player->getComponent<dq::Rigidbody>();
  }
}

void FreeLookCam::followTarget(float deltaTime) {
  dq::GameObject* target = m_Target.get();
  // Searches again on each call while the target is gone or inactive. A search that finds no
  // player leaves m_Target as it was.
  if (m_AutoTargetPlayer && (!target || !target->activeInHierarchy())) {
    findAndTargetPlayer();
    target = m_Target.get();
  }
  if (!target) return;
  // The share of the gap closed in this step: speed 5 over 0.02 s gives 0.1. The limit of 1 makes
  // a long step land on the target instead of passing it.
  const float t = std::clamp(deltaTime * m_MoveSpeed, 0.0f, 1.0f);
  transform().setPosition(glm::mix(transform().position(), target->transform().position(), t));
}

void FreeLookCam::fixedUpdate() {
  // The three follow hooks test for 0, 1 and 2, so at most one of them moves the rig; with any
  // other value it only turns.
  if (m_UpdateType == 0) followTarget(time().deltaTime);
}

void FreeLookCam::lateUpdate() {
  if (m_UpdateType == 1) followTarget(time().deltaTime);
}

void FreeLookCam::ManualUpdate() {
  if (m_UpdateType == 2) followTarget(time().deltaTime);
}

void FreeLookCam::update() {
  // Paused: input and view requests wait until play resumes.
  if (time().timeScale < std::numeric_limits<float>::denorm_min()) return;
  handleRotationMovement();
  dq::Input* input = world().service<dq::Input>();
  if (m_LockCursor && input && input->pointerUp()) input->setCursorLocked(true);
}

void FreeLookCam::handleRotationMovement() {
  const dq::Controls* controls = world().service<dq::Controls>();
  const float x = controls ? controls->axis("Mouse X") : 0.0f;
  const float y = controls ? controls->axis("Mouse Y") : 0.0f;

  Manager* requests = Manager::Instance();
  m_LookAngle += x * m_TurnSpeed;
  // Each request is cleared as it is used, and its angle replaces this frame's yaw input. If both
  // flags are set, the tyre view comes first and the paint request waits for the next frame.
  if (requests->fromTyre) {
    requests->fromTyre = false;
    m_LookAngle = 12.0f;
  } else if (requests->fromPaint) {
    requests->fromPaint = false;
    m_LookAngle = -18.0f;
  }
  m_TransformTargetRot = dq::Transform::fromEuler({0.0f, m_LookAngle, 0.0f});

  if (m_VerticalAutoReturn) {
    // The tilt depends on this frame's input alone: y of 0.5 with m_TiltMin 45 gives -22.5, and no
    // input returns it to level.
    m_TiltAngle = y > 0.0f ? glm::mix(0.0f, -m_TiltMin, std::min(y, 1.0f))
                           : glm::mix(0.0f, m_TiltMax, std::min(-y, 1.0f));
  } else {
    // Here the tilt builds up over frames. m_TiltMin is negated, so a value of 45 allows tilt down
    // to -45.
    m_TiltAngle = std::clamp(m_TiltAngle - y * m_TurnSpeed, -m_TiltMin, m_TiltMax);
  }
  // A requested tilt is a preset view, taken as it is, outside the limits if need be.
  if (requests->fromTyreRot) {
    requests->fromTyreRot = false;
    m_TiltAngle = -15.0f;
  } else if (requests->fromPaintRot) {
    requests->fromPaintRot = false;
    m_TiltAngle = 1.2f;
  }
  m_PivotTargetRot = dq::Transform::fromEuler({m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z});

  dq::GameObject* pivot = m_Pivot.get();
  if (m_TurnSmoothing > 0.0f) {
    // The share of the remaining turn taken this frame: smoothing 8 over 0.025 s gives 0.2. Zero
    // smoothing takes the other branch and snaps.
    const float t = m_TurnSmoothing * time().deltaTime;
    if (pivot)
      pivot->transform().setLocalRotation(
          slerpClamped(pivot->transform().localRotation(), m_PivotTargetRot, t));
    transform().setLocalRotation(
        slerpClamped(transform().localRotation(), m_TransformTargetRot, t));
  } else {
    if (pivot) pivot->transform().setLocalRotation(m_PivotTargetRot);
    transform().setLocalRotation(m_TransformTargetRot);
  }
}

void FreeLookCam::onDisable() {
  // Without this the cursor would stay locked after the rig is switched off. Once it is enabled
  // again, the next pointer release in update restores the lock if m_LockCursor is set.
  if (dq::Input* input = world().service<dq::Input>()) input->setCursorLocked(false);
}

void FreeLookCam::reflect(dq::ClassBuilder<FreeLookCam>& c) {
  // m_Cam and m_Pivot are not listed, as awake finds them from the hierarchy.
  c.name("FreeLookCam")
      .base<dq::Component>()
      .field("m_MoveSpeed", &FreeLookCam::m_MoveSpeed)
      .field("m_TurnSpeed", &FreeLookCam::m_TurnSpeed)
      .field("m_TurnSmoothing", &FreeLookCam::m_TurnSmoothing)
      .field("m_TiltMax", &FreeLookCam::m_TiltMax)
      .field("m_TiltMin", &FreeLookCam::m_TiltMin)
      .field("m_LockCursor", &FreeLookCam::m_LockCursor)
      .field("m_VerticalAutoReturn", &FreeLookCam::m_VerticalAutoReturn)
      .field("m_Target", &FreeLookCam::m_Target)
      .field("m_AutoTargetPlayer", &FreeLookCam::m_AutoTargetPlayer)
      .field("m_UpdateType", &FreeLookCam::m_UpdateType)
      .field("m_LookAngle", &FreeLookCam::m_LookAngle)
      .field("m_TiltAngle", &FreeLookCam::m_TiltAngle)
      .field("m_PivotEulers", &FreeLookCam::m_PivotEulers)
      .method("ManualUpdate", &FreeLookCam::ManualUpdate);
}

}  // namespace game
