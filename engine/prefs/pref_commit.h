#pragma once
// The once-a-frame commit of the preference store: an end-of-frame subsystem, so the World runs
// it without knowing the store. Add it before the other subsystems to commit ahead of their end
// of frame, as the frame order says.

#include "engine/scene/world.h"

namespace dq {

class PrefStore;

/// Commits `store`'s pending writes at the end of every frame of `world` while it lives.
class PrefCommit : public Subsystem {
 public:
  PrefCommit(World& world, PrefStore& store);
  ~PrefCommit() override;
  PrefCommit(const PrefCommit&) = delete;  // deleted on purpose: it is registered by address
  PrefCommit& operator=(const PrefCommit&) = delete;

  void endFrame() override;

 private:
  World& world_;
  PrefStore& store_;
};

}  // namespace dq
