#pragma once
// A simulated body on a scene object: mass, velocity, forces, the kinematic switch.

#include <glm/vec3.hpp>

#include "engine/reflect/class_info.h"
#include "engine/scene/component.h"

class btRigidBody;

namespace dq {

class PhysicsWorld;
struct PhysicsBody;

/// How a force, torque or explosion is applied. Every mode takes effect in the next physics step
/// (velocity() shows it after that step).
enum class ForceMode : uint8_t {
  Force,           ///< N (N·m for torque), spread over the next step: Δv = F / mass × dt
  Acceleration,    ///< m/s² (rad/s²), mass ignored: Δv = a × dt
  Impulse,         ///< N·s (N·m·s), all at once: Δv = J / mass
  VelocityChange,  ///< m/s (rad/s), mass ignored: Δv as given
};

/// Makes its object's colliders (and those of its descendants up to the next Rigidbody) one
/// simulated body. A dynamic body writes its pose to the object's transform after every physics
/// step; moving the transform by hand teleports the body (it keeps its velocity). A kinematic body
/// follows the transform and pushes dynamic bodies aside. Units: metres, kilograms, seconds;
/// angular velocity in radians per second about its axis (right-hand turn for a positive value,
/// as glm::angleAxis). Each step: forces added since the last step, then gravity, change the
/// velocity; then drag scales it by 1 / (1 + drag × dt); then the body moves.
/// Bodies at rest (below 0.05 m/s and 0.05 rad/s for 2 s) fall asleep; any change made through
/// this class, moving the transform, or something touching or leaving them wakes them.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // ---- settings (reflected) ----
  /// Kilograms, above 0. A non-kinematic body with mass <= 0 is reported once and stays where it
  /// is (as if kinematic) until a valid mass is set.
  float mass() const { return mass_; }
  void setMass(float kg);
  /// Kinematic: follows its transform, gravity and forces do nothing, velocity reads as the
  /// transform's motion. Switching on stops the body at once; switching off starts it from rest.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  /// Linear drag, 1/s, 0 and up (0: none).
  float drag() const { return drag_; }
  void setDrag(float drag);
  /// Angular drag, 1/s, 0 and up; default 0.05.
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  /// Centre of mass in the object's own space (scaled like a child's position); default the
  /// object's origin. The inertia stays that of the colliders about their own centre, so moving it
  /// changes how forces off the centre turn the body, as a lowered centre steadies a vehicle.
  glm::vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(glm::vec3 local);
  /// No rotation from contacts, torques or forces off the centre.
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);
  /// Angular speed limit, rad/s; default 7.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float radiansPerSecond);

  // ---- motion ----
  /// Velocity of the centre of mass, m/s.
  glm::vec3 velocity() const;
  /// Sets it at once (ignored on a kinematic body; non-finite values are reported once, ignored).
  void setVelocity(glm::vec3 metresPerSecond);
  /// Radians per second, world axes.
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 radiansPerSecond);
  /// World position of the centre of mass.
  glm::vec3 worldCenterOfMass() const;
  /// Velocity of the body at a world point (its centre's velocity plus its turn), m/s.
  glm::vec3 pointVelocity(glm::vec3 worldPoint) const;

  /// Adds a force through the centre of mass (world axes); see ForceMode for units.
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// As addForce, in the object's own axes.
  void addRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// Adds a torque (world axes; N·m in Force mode).
  void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  /// As addTorque, in the object's own axes.
  void addRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  /// A force at a world point: the force through the centre of mass plus the torque
  /// (point - worldCenterOfMass()) × force.
  void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from `center`: force × (1 - distance / radius) along the line from the
  /// centre to the body's centre of mass, nothing beyond `radius` (radius 0: full force at any
  /// distance). With `upwardsModifier` the push is aimed as if the explosion were that far below
  /// `center`, which lifts what it throws. A body at the centre itself is pushed straight up.
  void addExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  /// True while the body sleeps (at rest, not simulated).
  bool isSleeping() const;
  void wakeUp();

  /// The physics world it is in; nullptr while disabled, inactive or in a World without one.
  PhysicsWorld* physicsWorld() const { return physics_; }
  /// The Bullet body, for toolkit code that needs Bullet itself (a raycast vehicle); nullptr while
  /// not in the physics. Do not change its shape or flags: this class owns them.
  btRigidBody* bulletBody() const;

  void onEnable() final;
  void onDisable() final;

  static void reflect(ClassBuilder<Rigidbody>& c);

 private:
  friend class PhysicsQueries;
  friend class PhysicsWorld;
  friend class ShapeBuilder;

  bool checkInput(glm::vec3 v, const char* what);
  bool isSimulated() const;
  void settingsChanged();
  void clearPending();  // forgets the forces added since the last step

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  glm::vec3 centerOfMass_{0.0f};
  bool freezeRotation_ = false;
  float maxAngularVelocity_ = 7.0f;
  glm::vec3 velocity_{0.0f};         // while not in the physics
  glm::vec3 angularVelocity_{0.0f};  // while not in the physics

  // Added since the last step, applied at the start of the next (world axes).
  glm::vec3 force_{0.0f}, acceleration_{0.0f}, impulse_{0.0f}, velocityChange_{0.0f};
  glm::vec3 torque_{0.0f}, angularAcceleration_{0.0f}, angularImpulse_{0.0f}, angularChange_{0.0f};
  bool hasPending_ = false;

  PhysicsWorld* physics_ = nullptr;  // set while registered
  PhysicsBody* body_ = nullptr;
  bool warnedMass_ = false;
  bool warnedInput_ = false;
};

}  // namespace dq
