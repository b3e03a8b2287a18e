/*
 * Compares the contacts Bullet holds after a step with the pairs kept from the step before, and
 * tells components what changed. Touches are reduced to one per body pair, sorted by body order
 * and merged against the old list, which is sorted the same way. The merge fills the new pairs and
 * the ended overlaps; deliver() then walks both. Callbacks may disable or destroy colliders in the
 * middle of a walk, so pairs are marked dead instead of erased, and validity is tested again
 * between calls.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace dq {
namespace {

// Velocity of a body at a world point as it went into the step (kinematic: its move in the step).
glm::vec3 velocityAt(const PhysicsBody& b, const btVector3& point) {
  if (!b.bt) return glm::vec3(0.0f);
  btVector3 lin, ang;
  if (b.kind == BodyKind::Dynamic) {
    lin = b.preLinear;
    ang = b.preAngular;
  } else if (b.kind == BodyKind::Kinematic || b.moved) {
    lin = b.bt->getLinearVelocity();
    ang = b.bt->getAngularVelocity();
  } else {
    return glm::vec3(0.0f);
  }
  // Spin adds to the speed away from the centre: turning at (0, 0, 2), a point 1 along X gains (0,
  // 2, 0).
  return toGlm(lin + ang.cross(point - b.bt->getWorldTransform().getOrigin()));
}

}  // namespace

bool ContactTracker::Pair::before(const Pair& o) const {
  return std::tie(a, b) < std::tie(o.a, o.b);
}

void ContactTracker::touchesOf(btCollisionDispatcher& d, std::vector<Touch>& out) {
  out.clear();
  const int count = d.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // Bullet keeps manifolds for bodies that are merely near each other; without points there is
    // no contact to read.
    if (points == 0) continue;
    PhysicsBody* b0 = PhysicsBody::of(m->getBody0());
    PhysicsBody* b1 = PhysicsBody::of(m->getBody1());
    if (!b0 || !b1 || b0->dead || b1->dead) continue;
    Touch t;
    t.a = b0;
    t.b = b1;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // Keeps the deepest point. The distance starts at BT_LARGE_FLOAT, so the first point is
      // normally taken.
      if (p.getDistance() >= t.distance) continue;
      t.distance = p.getDistance();
      t.indexA = p.m_index0;
      t.indexB = p.m_index1;
      t.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
      t.normal = p.m_normalWorldOnB;  // Bullet's points to body 0
    }
    out.push_back(t);
  }
}

void ContactTracker::collect(btCollisionDispatcher& dispatcher) {
  touchesOf(dispatcher, touches_);
  update(touches_);
}

void ContactTracker::update(std::vector<Touch>& touches) {
  for (Touch& t : touches) {
    // Bullet may list a pair either way round. Bodies of order 7 and 3 become (3, 7), and the
    // child indices and the normal must turn with them, or each side would get the other's data.
    if (t.a->order > t.b->order) {
      std::swap(t.a, t.b);
      std::swap(t.indexA, t.indexB);
      t.normal = -t.normal;
    }
  }
  // Distance comes last in the key, so the deepest touch of a pair leads its group, and the keys
  // rise as the merge below needs.
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return std::tie(x.a->order, x.b->order, x.distance) <
           std::tie(y.a->order, y.b->order, y.distance);
  });

  next_.clear();
  ended_.clear();
  size_t pi = 0;
  auto endOlder = [&](uint64_t a, uint64_t b) {
    // Old pairs with a smaller key than the current touch were not seen in this step, so they end.
    // Both lists rise, so pi only moves forward and ended_ comes out sorted too.
    while (pi < pairs_.size() && std::tie(pairs_[pi].a, pairs_[pi].b) < std::tie(a, b)) {
      Pair& old = pairs_[pi++];
      if (old.owesExit()) ended_.push_back(old);
    }
  };
  const Touch* last = nullptr;
  for (const Touch& t : touches) {
    const uint64_t a = t.a->order, b = t.b->order;
    // Several manifolds of one pair (compounds): the first of a key is the deepest.
    if (last && last->a == t.a && last->b == t.b) continue;
    last = &t;
    endOlder(a, b);
    const Pair* prev = nullptr;
    if (pi < pairs_.size() && pairs_[pi].a == a && pairs_[pi].b == b) {
      prev = &pairs_[pi++];
      // A dead pair had its exit handled when it was marked. If the two bodies still touch,
      // perhaps through another collider of a compound, the contact starts over as a new pair.
      if (prev->dead) prev = nullptr;
    }
    const bool trigger = t.a->trigger || t.b->trigger;
    const bool touching = t.distance <= 0;
    // Touching begins at distance <= 0; a solid touch lasts while the manifold keeps points, so a
    // resting contact that hovers around 0 does not begin again and again.
    const bool lasts = trigger ? touching : (prev ? true : touching);
    if (!lasts) {
      // A trigger's manifold can keep points after the shapes part, so an overlap may end here
      // although its pair is still listed.
      if (prev && prev->owesExit()) ended_.push_back(*prev);
      continue;
    }
    if (prev) {
      // The copy keeps the original colliders, contact data and heard flags, even if another child
      // is now the deepest.
      next_.push_back(*prev);
      next_.back().fresh = false;
      continue;
    }
    Collider* ca = t.a->colliderAt(t.indexA);
    Collider* cb = t.b->colliderAt(t.indexB);
    if (!ca || !cb) continue;
    Pair& p = next_.emplace_back();
    p.a = a;
    p.b = b;
    p.ca = ca;
    p.cb = cb;
    p.trigger = trigger;
    p.fresh = true;
    p.point = toGlm(t.point);
    const float len = float(t.normal.length());
    // Dividing by a zero length would give NaN, so up stands in for a missing direction.
    p.normal = len > 0.0f ? toGlm(t.normal) / len : glm::vec3(0, 1, 0);
    p.relative = velocityAt(*t.b, t.point) - velocityAt(*t.a, t.point);
  }
  // The largest possible key flushes the old pairs left after the last touch.
  endOlder(~uint64_t(0), ~uint64_t(0));
  pairs_.swap(next_);
}

void ContactTracker::deliver() {
  // Triggers, then collisions; within each, pairs by the order their bodies were made, with the
  // overlaps that ended merged in at their place.
  for (int pass = 0; pass < 2; ++pass) {
    const bool triggers = pass == 0;
    size_t ei = 0;
    const size_t count = pairs_.size();  // reports never add pairs; they only mark them dead
    for (size_t i = 0; i <= count; ++i) {
      if (triggers) {
        // Merges two sorted lists: with (1, 4) ended and (1, 2) and (2, 3) current, the exit goes
        // between them. The extra round at i == count sends the exits that sort after the last
        // pair.
        while (ei < ended_.size() && (i == count || ended_[ei].before(pairs_[i]))) {
          Pair& e = ended_[ei++];
          report(Report::Exit, e, true);
          report(Report::Exit, e, false);
        }
      }
      if (i == count) break;
      Pair& p = pairs_[i];
      if (p.dead || p.trigger != triggers) continue;
      if (triggers) {
        const Report r = p.fresh ? Report::Enter : Report::Stay;
        report(r, p, true);
        report(r, pairs_[i], false);
      } else if (p.fresh) {
        report(Report::CollisionEnter, p, true);
        report(Report::CollisionEnter, pairs_[i], false);
      }
    }
  }
  ended_.clear();
}

void ContactTracker::endPairsOf(const Collider& c) {
  const size_t count = pairs_.size();
  for (size_t i = 0; i < count; ++i) {
    Pair& p = pairs_[i];
    if (p.dead) continue;
    const bool isA = p.ca.get() == &c;
    if (!isA && p.cb.get() != &c) continue;
    // Marked before reporting, so a callback that gets back here for the same pair skips it and no
    // second exit goes out.
    p.dead = true;
    if (p.trigger && !world_.isQuitting()) report(Report::Exit, p, !isA);
  }
}

void ContactTracker::forget(const Collider& c) {
  for (Pair& p : pairs_)
    if (p.ca.get() == &c || p.cb.get() == &c) p.dead = true;
}

size_t ContactTracker::pairCount() const {
  return size_t(std::count_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return !p.dead; }));
}

bool ContactTracker::stillValid(Report report, const Pair& pair) const {
  Collider* a = pair.ca.get();
  Collider* b = pair.cb.get();
  if (!a || !b) return false;
  // An exit needs only that both colliders still exist, since one may have just left the physics;
  // other reports need both still registered with this owner.
  if (report == Report::Exit) return true;
  return !pair.dead && a->physicsWorld() == &owner_ && b->physicsWorld() == &owner_;
}

void ContactTracker::report(Report report, Pair& pairIn, bool sideA) {
  // An exit goes only to a side that heard the enter.
  bool& heard = sideA ? pairIn.reportedA : pairIn.reportedB;
  if (report == Report::Exit && !heard) return;
  // Reports may end this very pair (it is only marked), so keep a copy to read from.
  const Pair pair = pairIn;
  // Apart from exits, this looks at the live pair, so a callback that ends the pair stops the
  // remaining calls.
  auto valid = [&] { return stillValid(report, report == Report::Exit ? pair : pairIn); };
  if (!valid()) return;
  // Set before the callbacks run: if one of them disables the other collider, endPairsOf() finds
  // this side owed an exit.
  if (report == Report::Enter) heard = true;
  Collider* self = (sideA ? pair.ca : pair.cb).get();
  std::vector<Ref<GameObject>> receivers{&self->gameObject()};
  // A collider on a child object is heard there first, then on the rigidbody's object; a shared
  // object is listed once.
  if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &self->gameObject())
    receivers.emplace_back(&rb->gameObject());
  for (auto& receiver : receivers) {
    GameObject* o = receiver.get();
    if (!o || !o->activeInHierarchy()) continue;
    // Callbacks can add or remove components, which would upset a loop over the live list. Those
    // added meanwhile are not called for this report.
    std::vector<Ref<Component>> comps;
    comps.reserve(o->components().size());
    for (auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* comp = ref.get();
      if (!comp) continue;
      if (!valid()) return;
      // The previous callback may have destroyed or deactivated this object; the next receiver
      // still gets its turn.
      o = receiver.get();
      if (!o || !o->activeInHierarchy()) break;
      Collider* other = (sideA ? pair.cb : pair.ca).get();
      switch (report) {
        case Report::Enter:
          comp->onTriggerEnter(*other);
          break;
        case Report::Stay:
          comp->onTriggerStay(*other);
          break;
        case Report::Exit:
          comp->onTriggerExit(*other);
          break;
        case Report::CollisionEnter: {
          Collision hit;
          hit.collider = other;
          hit.rigidbody = other->attachedRigidbody();
          hit.gameObject = hit.rigidbody ? &hit.rigidbody->gameObject() : &other->gameObject();
          hit.point = pair.point;
          // Stored values are seen from side a, so side b gets them negated. With ground as a and
          // a box falling at (0, -5, 0) as b, relative is (0, -5, 0) and the box hears (0, 5, 0).
          hit.normal = sideA ? pair.normal : -pair.normal;
          hit.relativeVelocity = sideA ? pair.relative : -pair.relative;
          comp->onCollisionEnter(hit);
          break;
        }
      }
    }
  }
}

}  // namespace dq
