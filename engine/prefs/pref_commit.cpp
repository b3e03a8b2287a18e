/*
 * Registers itself with the World, forwards endFrame() to the store and unregisters on
 * destruction, so the World must outlive it.
 */
#include "engine/prefs/pref_commit.h"

#include "engine/prefs/pref_store.h"

namespace dq {

PrefCommit::PrefCommit(World& world, PrefStore& store) : world_(world), store_(store) {
  world_.addSubsystem(this);
}

PrefCommit::~PrefCommit() {
  world_.removeSubsystem(this);
}

void PrefCommit::endFrame() {
  store_.commitPending();
}

}  // namespace dq
