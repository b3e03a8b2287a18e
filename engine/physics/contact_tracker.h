#pragma once
// Pairs of bodies in contact from one physics step to the next, and the trigger and collision
// reports they owe: what began, what lasts, what ended, delivered in the order the frame expects.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/object.h"

namespace dq {

class Collider;
class PhysicsWorld;
class World;
struct PhysicsBody;

/// Keeps the pairs of bodies that overlap (triggers) or touch (solids) after each step and turns
/// their changes into onTriggerEnter/Stay/Exit and onCollisionEnter. Owned by PhysicsWorld; see
/// PhysicsWorld for the rules the components see. A pair is keyed by the order its two bodies
/// were made, so pairs and reports keep that order whatever order Bullet lists its manifolds in.
class ContactTracker {
 public:
  /// What one manifold says about a pair of bodies after a step (either body may come first).
  struct Touch {
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
    btScalar distance = BT_LARGE_FLOAT;  ///< the deepest point's distance; <= 0 is touching
    int indexA = -1;                     ///< shape child of `a` at that point (compounds)
    int indexB = -1;
    btVector3 point{0, 0, 0};   ///< world point, halfway between the two surfaces
    btVector3 normal{0, 0, 0};  ///< toward `a`
  };

  /// `owner`: the physics the colliders must still be in for a report to go out.
  ContactTracker(World& world, const PhysicsWorld& owner) : world_(world), owner_(owner) {}
  ContactTracker(const ContactTracker&) = delete;  // deleted on purpose: pairs point at bodies
  ContactTracker& operator=(const ContactTracker&) = delete;

  /// Reads the touches of every manifold with points in `dispatcher` into `out` (cleared first).
  static void touchesOf(btCollisionDispatcher& dispatcher, std::vector<Touch>& out);

  /// The pairs after a step from its touches (reordered in place): new ones begin, lasting ones
  /// stay, the ones missing end. Reports wait for deliver().
  void update(std::vector<Touch>& touches);
  /// update() from the manifolds of `dispatcher` after a step.
  void collect(btCollisionDispatcher& dispatcher);
  /// The reports of the last update: trigger exits, enters and stays, then collision enters, each
  /// pair by body order with the ends merged in at their place; the side made first first.
  void deliver();

  /// `c` leaves the physics: its overlaps end now, the other side hearing onTriggerExit from
  /// inside this call (unless the world is quitting). `c` itself hears nothing.
  void endPairsOf(const Collider& c);
  /// `c` is going away without reports (being destroyed): its pairs are dropped quietly.
  void forget(const Collider& c);

  /// Pairs in contact after the last update (ended ones left out).
  size_t pairCount() const;

 private:
  enum class Report : uint8_t { Enter, Stay, Exit, CollisionEnter };

  // One pair of bodies in contact, with the collider that stands for each side.
  struct Pair {
    uint64_t a = 0;  // body orders, a < b
    uint64_t b = 0;
    Ref<Collider> ca;
    Ref<Collider> cb;
    bool trigger = false;
    bool reportedA = false;  // side a heard the trigger's enter, so it is owed an exit
    bool reportedB = false;
    bool dead = false;   // one side left the physics
    bool fresh = false;  // began in the last step
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};    // toward side a
    glm::vec3 relative{0.0f};  // velocity of b minus a at the point, before the step

    bool before(const Pair& o) const;
    bool owesExit() const { return !dead && trigger && (reportedA || reportedB); }
  };

  void report(Report report, Pair& pair, bool sideA);
  bool stillValid(Report report, const Pair& pair) const;

  World& world_;
  const PhysicsWorld& owner_;
  std::vector<Pair> pairs_;     // current overlaps and touches, by body order
  std::vector<Pair> ended_;     // overlaps that ended in the last update, to report
  std::vector<Pair> next_;      // the next pairs while an update runs (kept for its capacity)
  std::vector<Touch> touches_;  // the last step's (kept for its capacity)
};

}  // namespace dq
