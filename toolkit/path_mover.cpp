/*
 * Moves an object along a cosine ease computed from elapsed time, not by adding up steps, so
 * position errors do not build up.
 */
#include "toolkit/path_mover.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "toolkit/kit_math.h"

namespace dq::kit {

float PathMover::progress() const {
  // Written as a negated test so that a NaN period also stands still.
  if (!(period > 0.0f) || !std::isfinite(period)) return 0.0f;
  const double turns = elapsed_ / double(period) + double(phase);
  // With period 8 and phase 0, 2 seconds is a quarter turn and gives 0.5; 4 seconds gives 1, the
  // far end.
  return float(0.5 - 0.5 * std::cos(turns * 6.283185307179586));
}

void PathMover::place() {
  if (!isFiniteVec(offset)) return;
  transform().setLocalPosition(origin_ + offset * progress());
}

void PathMover::start() {
  // Must be read before place() moves the object, or the offset would be counted into the origin.
  origin_ = transform().localPosition();
  elapsed_ = 0.0;
  if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->setKinematic(true);
  place();
}

void PathMover::fixedUpdate() {
  elapsed_ += double(time().deltaTime);
  place();
}

void PathMover::reflect(ClassBuilder<PathMover>& c) {
  c.name("PathMover")
      .base<Component>()
      .field("offset", &PathMover::offset)
      .field("period", &PathMover::period)
      .field("phase", &PathMover::phase)
      .property("progress", &PathMover::progress);
}

}  // namespace dq::kit
